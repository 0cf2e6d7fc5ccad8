#pragma once

#include "ombra/sources/CircularAudioBuffer.h"
#include "ombra/sources/LoopingAudioSource.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace ombra
{

/** Serves a streamed clip from a ring of decoded samples around the play position, kept filled ahead
    and behind by the shared buffering thread, and from rings that keep the samples a start reads
    first ready wherever play is (after the clip's and its loop's starts, or before their ends when
    play goes backwards): a start or a loop's wrap there is heard from its first sample. The audio
    thread never reads the file, never waits and takes no lock: what is not buffered yet plays as
    silence in its place, and the position moves on with the blocks, so that the sound joins where
    play has reached once the data arrives, as the clock has it. The sound fades in where it joins,
    and out where it stops before a missing sample in the same block, so that neither edge clicks.
    Positions are source samples.

    The filler publishes what each ring holds through an atomic slot index, and before it writes over
    samples it gave up it waits until the audio thread has left any read that began before: the wait
    is always the filler's, never the audio thread's. */
class SharedBidirectionalBufferingAudioSourceThread;

class BidirectionalBufferingAudioSource : public juce::PositionableAudioSource
{
public:
    static constexpr int fillChunk = 8192;
    /** The known starts kept ready at once: the clip's start and its loop's start. */
    static constexpr int numReadyStarts = 2;
    /** The samples kept ready at each: long enough for the window to be restarted behind a start
        while they play, on a disk slower than a sound card's few blocks. */
    static constexpr int readyLength = 4 * fillChunk;
    /** The fade where the sound joins after missing samples or stops before them: the loop's. */
    static constexpr int joinFadeLength = LoopingAudioSource::fadeLength;

    BidirectionalBufferingAudioSource (juce::PositionableAudioSource* source, bool ownsSource, int numChannels,
                                       int minimumRingSize);
    ~BidirectionalBufferingAudioSource() override;

    /** Allocates the rings; they fill in the background afterwards. Not while a block renders. */
    void prepareToPlay (int blockSize, double rate) override;
    void releaseResources() override;
    /** Audio thread. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    /** Audio thread, or serialised with it. */
    void setNextReadPosition (juce::int64 newPosition) override;
    juce::int64 getNextReadPosition() const override;
    juce::int64 getTotalLength() const override { return source->getTotalLength(); }
    bool isLooping() const override { return source->isLooping(); }

    /** Keeps the samples a start at the position reads first ready (index below numReadyStarts)
        whatever the play position: those from it on, or those before it when play goes backwards. A
        negative position keeps none. The buffering thread fills them on its next rounds. Any thread. */
    void keepReady (int index, juce::int64 position) noexcept;

    /** Which way play goes from the starts kept ready, and after a jump. Any thread. */
    void setPlaysBackwards (bool backwards) noexcept { playsBackwards = backwards; }

    /** Whether the samples [start, start + count) are buffered now, so that a block of them plays
        as the file has it. Never waits: the audio thread, or a thread serialised with it. */
    bool holds (juce::int64 start, int count) const noexcept;

    /** The source positions held by the published window, [start, end). Any thread but the audio thread. */
    juce::Range<juce::int64> getBufferedRange() const;

    /** Brings the window one step nearer its target around the play position, or else a known start
        one step nearer being ready; false when there was nothing to do. Called on the buffering
        thread only. */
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

    /** A ring and the positions it holds: the filler's own copy, and the one the audio thread reads
        from slots[current]. */
    struct Held
    {
        CircularAudioBuffer ring;
        Window filled;
        Window slots[2];
        std::atomic<int> current { 0 };

        Window readable() const noexcept { return slots[current.load()]; }
    };

    /** The samples after a known start, kept ready whatever the play position. */
    struct ReadyStart : Held
    {
        std::atomic<juce::int64> wanted { -1 };
    };

    /** One fill step: the samples to write, and the window once they are there. */
    struct Fill
    {
        juce::int64 from = 0;
        int count = 0;
        Window target;
        bool restart = false;
    };

    /** Offsets in a block, [start, end). */
    struct Span
    {
        int start = 0, end = 0;
    };

    /** The parts of a block that sound as the file has them: copied from a ring, or outside the clip
        (silence there is no missing piece). Sorted and apart; never more than a block's few sources. */
    struct Sounding
    {
        std::array<Span, numReadyStarts + 3> spans {};
        int count = 0;

        void add (Span span) noexcept;
        /** In the order play meets them: a backward block is played from its last offset. */
        void turnRound (int n) noexcept;
    };

    Fill planFill (juce::int64 length) const;
    Fill planRestart (juce::int64 c, juce::int64 length) const;
    bool fillWindow (juce::int64 length);
    /** Whether the window holds the play position and half a ready start's samples beyond it, the way
        play goes. */
    bool windowIsWellAhead (juce::int64 length) const;
    bool fillReadyStart (ReadyStart& ready, juce::int64 length);
    Window readyTarget (const ReadyStart& ready, juce::int64 length, bool backwards) const;
    /** Makes the ring's window readable and returns once no read can still see an earlier one. Filler only. */
    void publish (Held& held, Window window);
    void waitForReadsBeforeNow() const;
    void clearWindows();
    /** Copies the part of the n samples from p that the ring holds into the block, and says which.
        Audio thread. */
    static Span copyHeld (const Held& held, juce::int64 p, const juce::AudioSourceChannelInfo& info) noexcept;
    /** Ramps the sounding parts of the block up after missing samples and down before them, in the
        way play went through it. Audio thread. */
    void fadeAroundGaps (const juce::AudioSourceChannelInfo& info, juce::int64 p, Sounding& sounding) noexcept;

    juce::PositionableAudioSource* const source;
    const bool ownsSource;
    const int minimumRingSize;
    Held window;
    std::array<ReadyStart, numReadyStarts> readyStarts;
    // Odd while the audio thread reads the rings or their slots.
    mutable std::atomic<std::uint32_t> readTurns { 0 };
    // A copy of the window for other threads; the audio thread never takes this lock.
    mutable std::mutex rangeLock;
    Window shownWindow;
    std::atomic<juce::int64> position { 0 };
    std::atomic<bool> playsBackwards { false };
    // Audio thread: the range the last block covered, and the samples that sounded since the last
    // missing one when play left it, up to a fade's length.
    juce::int64 lastBlockStart = 0, lastBlockEnd = 0;
    int soundedSinceGap = joinFadeLength;
    const int numChannels;
    // Kept so that the audio thread never takes the lock that guards the thread's creation.
    SharedBidirectionalBufferingAudioSourceThread* const thread;

    JUCE_DECLARE_NON_COPYABLE (BidirectionalBufferingAudioSource)
};

} // namespace ombra
