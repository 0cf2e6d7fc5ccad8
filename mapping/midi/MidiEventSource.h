#pragma once

#include "mapping/Chip.h"
#include "mapping/midi/MidiEventPin.h"

namespace midi
{

/** Passes the event stored into "input" on to "output"; "prototype" keeps an event for the editors. */
class MidiEventSource : public mapping::Chip
{
public:
    MidiEventSource();

    void process (mapping::ChipPin* changed) override;

    const MidiEvent& getInputEvent() const noexcept     { return input->get(); }
    const MidiEvent& getPrototypeEvent() const noexcept { return prototype->get(); }
    void setInputEvent (const MidiEvent& event)         { input->set (event); }
    void setPrototypeEvent (const MidiEvent& event)     { prototype->set (event); }

private:
    MidiEventPin* const input = new MidiEventPin (this);
    MidiEventPin* const prototype = new MidiEventPin (this);
    MidiEventPin* const output = new MidiEventPin (this);
};

} // namespace midi
