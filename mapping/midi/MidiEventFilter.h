#pragma once

#include "mapping/Chip.h"
#include "mapping/EnumPin.h"
#include "mapping/ValuePins.h"
#include "mapping/midi/MidiEventPin.h"

namespace midi
{

/** Passes a note or controller event from "incoming" to "outgoing" when it is of the chosen kind
    ("Command") and, unless ignored, has the chosen note or controller number ("Id") and the chosen
    velocity or value ("Value"). Every other message is dropped. */
class MidiEventFilter : public mapping::Chip
{
public:
    enum Kind
    {
        anyNote = 0,
        noteOff = 1,
        noteOn = 2,
        controller = 3
    };

    MidiEventFilter();

    void process (mapping::ChipPin* changed) override;

private:
    MidiEventPin* const incoming = new MidiEventPin (this);
    mapping::EnumPin* const command = new mapping::EnumPin (this);
    mapping::IntPin* const identifier = new mapping::IntPin (this);
    mapping::IntPin* const value = new mapping::IntPin (this);
    mapping::LogicPin* const ignoreIdentifier = new mapping::LogicPin (this);
    mapping::LogicPin* const ignoreValue = new mapping::LogicPin (this);
    MidiEventPin* const outgoing = new MidiEventPin (this);

    bool passes (const MidiEvent& event) const;
    bool isOfChosenKind (const juce::MidiMessage& message) const;
};

} // namespace midi
