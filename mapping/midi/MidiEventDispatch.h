#pragma once

#include "mapping/Chip.h"
#include "mapping/TriggerPin.h"
#include "mapping/ValuePins.h"
#include "mapping/midi/MidiEventPin.h"

namespace midi
{

/** Splits the event on "incoming" into a note state ("logic"), a controller value scaled to 0..1
    ("normal"), a program-change trigger and its time in milliseconds. Controllers and the pitch wheel
    may read a centre range as exactly 0.5, or act as notes. Any input store re-reads the event. */
class MidiEventDispatch : public mapping::Chip
{
public:
    MidiEventDispatch();

    void process (mapping::ChipPin* changed) override;

private:
    MidiEventPin* const incoming = new MidiEventPin (this);
    mapping::TriggerPin* const trigger = new mapping::TriggerPin (this);
    mapping::LogicPin* const logic = new mapping::LogicPin (this);
    mapping::NormalPin* const normal = new mapping::NormalPin (this);
    mapping::DoublePin* const timeStamp = new mapping::DoublePin (this);
    mapping::LogicPin* const useCentered = new mapping::LogicPin (this);
    mapping::Int2Pin* const centreRange = new mapping::Int2Pin (this);
    mapping::LogicPin* const controllerAsNote = new mapping::LogicPin (this);

    void dispatchHiRes (int value);
    void dispatchController (int value);
    bool isDefaultCentreRange() const;
};

} // namespace midi
