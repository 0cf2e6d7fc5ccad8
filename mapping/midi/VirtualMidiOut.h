#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace midi
{

/** A MIDI output that is no device of the system (the plug-in host's MIDI, a test's port): found by
    name when a MIDI output chip opens its output. */
class VirtualMidiOut
{
public:
    virtual ~VirtualMidiOut() = default;
    virtual juce::String getName() const = 0;
    virtual void send (const juce::MidiBuffer& buffer) = 0;
};

} // namespace midi
