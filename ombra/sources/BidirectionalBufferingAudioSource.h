#pragma once

#include "ombra/sources/CircularAudioBuffer.h"

#include <atomic>

namespace ombra
{

/** Serves a streamed clip from a ring of decoded samples around the play position, kept filled ahead
    and behind by the shared buffering thread. The audio thread never reads the file and never waits:
    what is not buffered yet plays as silence, and the position then holds until the data arrives.
    Positions are source samples. */
class SharedBidirectionalBufferingAudioSourceThread;

class BidirectionalBufferingAudioSource : public juce::PositionableAudioSource
{
public:
    static constexpr int fillChunk = 8192;

    BidirectionalBufferingAudioSource (juce::PositionableAudioSource* source, bool ownsSource, int numChannels,
                                       int minimumRingSize);
    ~BidirectionalBufferingAudioSource() override;

    /** Allocates the ring; the window fills in the background afterwards. */
    void prepareToPlay (int blockSize, double rate) override;
    void releaseResources() override;
    /** Audio thread. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    /** Audio thread, or serialised with it. */
    void setNextReadPosition (juce::int64 newPosition) override;
    juce::int64 getNextReadPosition() const override;
    juce::int64 getTotalLength() const override { return source->getTotalLength(); }
    bool isLooping() const override { return source->isLooping(); }

    /** The source positions held by the committed window, [start, end). Any thread. */
    juce::Range<juce::int64> getBufferedRange() const;

    /** Brings the window one step nearer its target around the play position; false when there was
        nothing to do. Called on the buffering thread only. */
    bool fillStep();

    /** The buffered range as fractions of the length, kept for whoever shows it. */
    std::pair<double, double> bufferedFraction;

    static inline std::atomic<int> liveInstances { 0 };

private:
    struct Fill
    {
        bool append = true;
        juce::int64 from = 0;
        int count = 0;
        juce::int64 newStart = 0, newEnd = 0;
    };

    Fill planFill (juce::int64 length);
    /** Whether the window, read up to c, is due a fill step. Under the lock. */
    bool isFillDue (juce::int64 c) const;
    Fill planRestart (juce::int64 c, juce::int64 length);

    juce::PositionableAudioSource* const source;
    const bool ownsSource;
    const int minimumRingSize;
    CircularAudioBuffer ring;
    juce::CriticalSection lock;
    juce::int64 bufferedStart = 0, bufferedEnd = 0;
    std::atomic<juce::int64> position { 0 };
    double sampleRate = 0;
    const int numChannels;
    // Kept so that the audio thread never takes the lock that guards the thread's creation.
    SharedBidirectionalBufferingAudioSourceThread* const thread;

    JUCE_DECLARE_NON_COPYABLE (BidirectionalBufferingAudioSource)
};

} // namespace ombra
