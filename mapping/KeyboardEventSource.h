#pragma once

#include "mapping/Chip.h"
#include "mapping/KeyState.h"
#include "mapping/KeyboardEventPin.h"
#include "mapping/ValuePins.h"

namespace control
{

/** Tells on "output" whether the key combination on "input" is held down now. "prototype" keeps the
    mapped combination for the keyboard mapping and takes no part in the result. Message thread. */
class KeyboardEventSource : public mapping::Chip
{
public:
    explicit KeyboardEventSource (const KeyState& keyState = KeyState::system());

    void process (mapping::ChipPin* changed) override;

    const KeyboardEvent& getInput() const noexcept     { return input->get(); }
    void setInput (const KeyboardEvent& event)         { input->set (event); }
    const KeyboardEvent& getPrototype() const noexcept { return prototype->get(); }
    void setPrototype (const KeyboardEvent& event)     { prototype->assign (event); }

private:
    const KeyState& keys;
    KeyboardEventPin* const input = new KeyboardEventPin (this);
    KeyboardEventPin* const prototype = new KeyboardEventPin (this);
    mapping::LogicPin* const output = new mapping::LogicPin (this);
};

} // namespace control
