#pragma once

#include "ombra/sources/CircularAudioBuffer.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace ombra
{

/** Serves a streamed clip from a ring of decoded samples around the play position, kept filled ahead
    and behind by the shared buffering thread. The audio thread never reads the file, never waits and
    takes no lock: what is not buffered yet plays as silence, and the position then holds until the
    data arrives. Positions are source samples.

    The filler publishes the readable window through an atomic slot index, and before it writes over
    samples it gave up it waits until the audio thread has left any read that began before: the wait
    is always the filler's, never the audio thread's. */
class SharedBidirectionalBufferingAudioSourceThread;

class BidirectionalBufferingAudioSource : public juce::PositionableAudioSource
{
public:
    static constexpr int fillChunk = 8192;

    BidirectionalBufferingAudioSource (juce::PositionableAudioSource* source, bool ownsSource, int numChannels,
                                       int minimumRingSize);
    ~BidirectionalBufferingAudioSource() override;

    /** Allocates the ring; the window fills in the background afterwards. Not while a block renders. */
    void prepareToPlay (int blockSize, double rate) override;
    void releaseResources() override;
    /** Audio thread. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    /** Audio thread, or serialised with it. */
    void setNextReadPosition (juce::int64 newPosition) override;
    juce::int64 getNextReadPosition() const override;
    juce::int64 getTotalLength() const override { return source->getTotalLength(); }
    bool isLooping() const override { return source->isLooping(); }

    /** The source positions held by the published window, [start, end). Any thread but the audio thread. */
    juce::Range<juce::int64> getBufferedRange() const;

    /** Brings the window one step nearer its target around the play position; false when there was
        nothing to do. Called on the buffering thread only. */
    bool fillStep();

    /** The buffered range as fractions of the length, kept for whoever shows it. */
    std::pair<double, double> bufferedFraction;

    static inline std::atomic<int> liveInstances { 0 };

private:
    struct Window
    {
        juce::int64 start = 0, end = 0;
        bool operator== (const Window& other) const noexcept { return start == other.start && end == other.end; }
    };

    /** One fill step: the samples to write, and the window once they are there. */
    struct Fill
    {
        juce::int64 from = 0;
        int count = 0;
        Window target;
        bool restart = false;
    };

    Fill planFill (juce::int64 length) const;
    Fill planRestart (juce::int64 c, juce::int64 length) const;
    /** Makes the window readable and returns once no read can still see an earlier one. Filler only. */
    void publish (Window window);
    void waitForReadsBeforeNow() const;
    void clearWindow();

    juce::PositionableAudioSource* const source;
    const bool ownsSource;
    const int minimumRingSize;
    CircularAudioBuffer ring;
    // The filler's window; the audio thread reads the published copy in slots[current].
    Window filled;
    Window slots[2];
    std::atomic<int> current { 0 };
    // Odd while the audio thread reads the ring.
    std::atomic<std::uint32_t> readTurns { 0 };
    // A copy of the window for other threads; the audio thread never takes this lock.
    mutable std::mutex rangeLock;
    Window shownWindow;
    std::atomic<juce::int64> position { 0 };
    const int numChannels;
    // Kept so that the audio thread never takes the lock that guards the thread's creation.
    SharedBidirectionalBufferingAudioSourceThread* const thread;

    JUCE_DECLARE_NON_COPYABLE (BidirectionalBufferingAudioSource)
};

} // namespace ombra
