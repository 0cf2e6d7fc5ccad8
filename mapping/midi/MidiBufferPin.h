#pragma once

#include "mapping/ChipPin.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace midi
{

/** Carries a buffer of MIDI messages (a device's feedback); it has no text form. */
class MidiBufferPin : public mapping::ChipPin
{
public:
    using ChipPin::ChipPin;

    const juce::MidiBuffer& get() const noexcept { return buffer; }
    void set (const juce::MidiBuffer& newBuffer) { buffer = newBuffer; propagate(); }

    bool isCompatible (const mapping::ChipPin& other) const override { return dynamic_cast<const MidiBufferPin*> (&other) != nullptr; }
    bool copyFrom (const mapping::ChipPin& source) override
    {
        const auto* other = dynamic_cast<const MidiBufferPin*> (&source);

        if (other == nullptr)
            return false;

        set (other->buffer);
        return true;
    }
    bool setFromString (const juce::String& text, bool) override { return text.isEmpty(); }
    bool toString (juce::String&) const override { return false; }
    juce::String defaultString() const override { return {}; }

private:
    juce::MidiBuffer buffer;
};

} // namespace midi
