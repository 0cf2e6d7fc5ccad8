#pragma once

#include "mapping/EventModifierDecorator.h"
#include "mapping/midi/MidiEvent.h"

namespace midi
{

/** Notes hold conditions: a note-on with a velocity presses, a note-off or a silent note-on releases. */
class MidiEventModifierDecorator : public control::EventModifierDecorator
{
protected:
    bool canHoldCondition (const control::Event& event) const override { return message (event).isNoteOnOrOff(); }
    bool isPress (const control::Event& event) const override { return message (event).isNoteOn (false); }
    bool isRelease (const control::Event& event) const override { return message (event).isNoteOff (true); }

    void applyCondition (control::Event& event, const control::ModifierCondition& condition) const override
    {
        static_cast<MidiEvent&> (event).setCondition (condition);
    }

private:
    static const juce::MidiMessage& message (const control::Event& event)
    {
        return static_cast<const MidiEvent&> (event).getMessage();
    }
};

} // namespace midi
