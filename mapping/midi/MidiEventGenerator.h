#pragma once

#include "mapping/Chip.h"
#include "mapping/TriggerPin.h"
#include "mapping/midi/MidiEventPin.h"

namespace midi
{

/** On every trigger emits controller 1 on channel 1 with a random value below 128. All generators
    draw from one sequence seeded with 1, so a test or a session replays the same values. */
class MidiEventGenerator : public mapping::Chip
{
public:
    MidiEventGenerator();

    void process (mapping::ChipPin* changed) override;

private:
    mapping::TriggerPin* const input = new mapping::TriggerPin (this);
    MidiEventPin* const output = new MidiEventPin (this);
};

} // namespace midi
