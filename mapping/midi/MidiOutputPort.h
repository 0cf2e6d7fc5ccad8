#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace midi
{

/** An opened MIDI output, whatever back end serves it. Message thread (or any one thread at a time). */
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
    /** Whether messages sent are still on their way out: closing the port now would drop them. */
    virtual bool hasPendingMessages() const { return false; }
};

} // namespace midi
