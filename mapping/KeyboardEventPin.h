#pragma once

#include "mapping/ControlEventPin.h"
#include "mapping/KeyboardEvent.h"

namespace control
{

/** Carries a keyboard event; its text form is the key press's description (empty: no key). */
class KeyboardEventPin : public ControlEventPin
{
public:
    using ControlEventPin::ControlEventPin;

    const KeyboardEvent& get() const noexcept { return event; }
    void set (const KeyboardEvent& newEvent) { event = newEvent; propagate(); }
    void assign (const KeyboardEvent& newEvent) { event = newEvent; }

    bool isCompatible (const mapping::ChipPin& other) const override;
    bool copyFrom (const mapping::ChipPin& source) override;
    bool setFromString (const juce::String& text, bool shouldPropagate) override;
    bool toString (juce::String& text) const override;
    juce::String defaultString() const override { return {}; }

private:
    KeyboardEvent event;
};

} // namespace control
