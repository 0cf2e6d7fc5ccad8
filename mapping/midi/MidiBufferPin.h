#pragma once

#include "mapping/ChipPin.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <mutex>

namespace midi
{

/** Carries outgoing MIDI between chips as a batch. Messages added from any thread are gathered and
    propagated together on the message thread, or at once on the adding thread while a writer asks
    for it (flushOnAdd); a message added during a propagation goes with the next one. */
class MidiBufferPin : public mapping::ChipPin, private juce::AsyncUpdater
{
public:
    using ChipPin::ChipPin;
    ~MidiBufferPin() override { cancelPendingUpdate(); }

    /** Any thread. */
    void addMessage (const juce::MidiMessage& message);
    /** The batch being propagated, or the one last set. */
    juce::MidiBuffer getBuffer() const;
    /** Replaces the contents and propagates at once. */
    void setBuffer (const juce::MidiBuffer& buffer);

    /** While set, each added message propagates the batch at once on the adding thread. */
    void setFlushOnAdd (bool shouldFlush) noexcept { flushOnAdd = shouldFlush; }

    bool isCompatible (const mapping::ChipPin& other) const override { return dynamic_cast<const MidiBufferPin*> (&other) != nullptr; }
    bool copyFrom (const mapping::ChipPin& source) override;
    bool setFromString (const juce::String&, bool) override { return false; }
    bool toString (juce::String&) const override { return false; }
    juce::String defaultString() const override { return {}; }

private:
    mutable std::mutex lock;
    // Messages added since the last propagation, and the batch the pin shows while it propagates.
    juce::MidiBuffer incoming, outgoing;
    std::atomic<bool> flushOnAdd { false };
    // Serialises propagations: the message thread's and a flushing writer's.
    std::recursive_mutex propagating;

    void handleAsyncUpdate() override;
};

} // namespace midi
