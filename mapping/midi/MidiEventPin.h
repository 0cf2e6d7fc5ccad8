#pragma once

#include "mapping/ControlEventPin.h"
#include "mapping/midi/MidiEvent.h"

namespace midi
{

/** Carries a MIDI event; it has no text form (the empty text stands for the empty event). */
class MidiEventPin : public control::ControlEventPin
{
public:
    using ControlEventPin::ControlEventPin;

    const MidiEvent& get() const noexcept { return event; }
    void set (const MidiEvent& newEvent) { event = newEvent; propagate(); }

    bool isCompatible (const mapping::ChipPin& other) const override { return dynamic_cast<const MidiEventPin*> (&other) != nullptr; }
    bool copyFrom (const mapping::ChipPin& source) override;
    bool setFromString (const juce::String& text, bool shouldPropagate) override;
    bool toString (juce::String&) const override { return false; }
    juce::String defaultString() const override { return {}; }

private:
    MidiEvent event;
};

} // namespace midi
