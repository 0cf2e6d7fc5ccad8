#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"
#include "mapping/midi/MidiEventPin.h"

namespace midi
{

/** The raw value of the event on "incoming": a note's velocity or a controller's 7-bit value on
    "midiValue", a 14-bit controller's value on "hiResMidiValue". The high half of a controller read
    at 14 bits carries no value of its own and is ignored. */
class MidiEventValueRetriever : public mapping::Chip
{
public:
    MidiEventValueRetriever();

    void process (mapping::ChipPin* changed) override;

private:
    MidiEventPin* const incoming = new MidiEventPin (this);
    mapping::UnsignedCharPin* const midiValue = new mapping::UnsignedCharPin (this);
    mapping::UnsignedShortPin* const hiResMidiValue = new mapping::UnsignedShortPin (this);
};

} // namespace midi
