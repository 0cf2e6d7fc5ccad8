#include "ombra/sources/BidirectionalBufferingAudioSource.h"
#include "tests/engine/pads/SlowDisk.h"

#include <gtest/gtest.h>

#include <functional>

namespace pad_tests
{
namespace streamed_clip_start
{

using marlowfen_engine::PadAudioProcessor;

/** Starts its pad at the grid point, as the pad component does. */
struct StartAtTheGridPoint : ombra::QuantizedActionTarget
{
    explicit StartAtTheGridPoint (PadAudioProcessor& p) : pad (p) {}
    bool executeQuantizedAction (int) override
    {
        pad.start (true);
        return true;
    }
    PadAudioProcessor& pad;
};

/** Two pads on one clock, looping the same 8-beat clip at the clock's tempo: one streams it from a
    disk that the test makes slow, as the loader gives a file beyond the memory budget, the other
    reads it from memory and plays what the clock asks. Each block renders both. */
struct StreamedAgainstInMemory : ::testing::Test
{
    static constexpr juce::int64 length = 8 * beatSamples;
    static constexpr float silence = 1.0e-6f;

    StreamedAgainstInMemory()
    {
        clock.setSampleRate (rate);
        clock.setBpm (120.0);

        for (auto* pad : { &streamed, &inMemory })
        {
            pad->setBeatClock (&clock);
            pad->prepareToPlay (rate, block);
        }

        streamed.attachQuantizedActionTarget (&streamedStarts);
        inMemory.attachQuantizedActionTarget (&inMemoryStarts);

        streamedClip = streamedClipOf (bytes, gate);
        streamed.setSource (streamedClip, 120.0, 8);

        juce::WavAudioFormat wav;
        auto* plain = wav.createReaderFor (new juce::MemoryInputStream (bytes, false), true);
        inMemory.setSource (new ombra::MediaSource (new ombra::ExtendedAudioFormatReader (plain, true, 1, false)), 120.0, 8);
    }

    ~StreamedAgainstInMemory() override { gate->set (true); }

    void forBoth (const std::function<void (PadAudioProcessor&)>& action)
    {
        action (streamed);
        action (inMemory);
    }

    void renderBlocks (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            clock.advance (block);
            streamed.processBlock (buffer, midi);
            heard.insert (heard.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
            inMemory.processBlock (buffer, midi);
            wanted.insert (wanted.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
        }
    }

    /** Where the pad in memory plays in its clip next, read off the ramp it played last. A sample in
        the loop's fade-in reads low: play is then just past the region start. Backwards, the start's
        and the loop's fade-ins come just below the region's end, where a low sample reads far off:
        the pad's own position is taken. */
    juce::int64 positionInTheClip() const
    {
        if (reversed)
            return juce::jlimit ((juce::int64) 0, length - 1, (juce::int64) std::llround (inMemory.getPositionMs() * rate / 1000.0) - 1);

        const auto last = wanted.empty() ? 0.0f : wanted.back();
        const auto at = (juce::int64) std::llround ((last - 0.1f) / 0.8f * (float) length);
        return juce::jlimit (regionStart, length - 1, at + 1);
    }

    /** Both pads play backwards from their region's end. */
    void setReversed (bool shouldBeReversed)
    {
        reversed = shouldBeReversed;
        forBoth ([this] (PadAudioProcessor& pad) { pad.setParameterById (PadAudioProcessor::reverseId, reversed ? 1.0f : 0.0f, false); });
    }

    void setRegionStart (float fraction)
    {
        regionStart = (juce::int64) std::llround (fraction * (float) length);
        forBoth ([fraction] (PadAudioProcessor& pad) { pad.setParameterById (PadAudioProcessor::startOffsetId, fraction, false); });
    }

    /** The next blocks of play, where the pad in memory stands, are buffered for the streamed pad.
        A pad that has not started yet has nothing to wait for. */
    bool waitUntilTheNextBlocksAreHeld()
    {
        if (! inMemory.isPlaying())
            return true;

        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        const auto next = positionInTheClip();
        // Backwards, play reads below where it stands.
        const auto at = std::max<juce::int64> (0, reversed ? next - 8 * block : next - block);
        const auto end = std::min (length, reversed ? next + block : at + 8 * block);

        while (! streamedClip->holds (at, (int) (end - at)))
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;
            juce::Thread::sleep (1);
        }

        return true;
    }

    /** Renders blocks with a fast disk, each once the streamed pad holds it. */
    bool renderHeldBlocks (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            if (! waitUntilTheNextBlocksAreHeld())
                return false;
            renderBlocks (1);
        }

        return true;
    }

    /** The clip's start and its loop's start are ready for the streamed pad, each as far as it is
        kept ready: the window around play holds neither while play is far from them. Backwards, the
        clip's end, where its loop ends too. */
    bool waitUntilTheStartsAreReady (juce::int64 loopStart)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        const int ready = ombra::BidirectionalBufferingAudioSource::readyLength;
        const auto clipStart = reversed ? length - ready : 0, loopFirst = reversed ? length - ready : loopStart;

        while (! (streamedClip->holds (clipStart, ready) && streamedClip->holds (loopFirst, ready)))
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;
            juce::Thread::sleep (1);
        }

        return true;
    }

    juce::int64 rendered() const { return (juce::int64) heard.size(); }

    /** The first sample in [from, to] where the streamed pad is silent and the pad in memory plays
        something else, or the one after. */
    juce::int64 firstSilenceIn (juce::int64 from, juce::int64 to) const
    {
        for (auto i = from; i <= to && i < rendered(); ++i)
            if (std::abs (heard[(size_t) i]) <= silence && heard[(size_t) i] != wanted[(size_t) i])
                return i;

        return to + 1;
    }

    /** The first sample the streamed pad sounds in [from, to], or the one after. */
    juce::int64 firstSoundIn (juce::int64 from, juce::int64 to) const
    {
        for (auto i = from; i <= to && i < rendered(); ++i)
            if (std::abs (heard[(size_t) i]) > silence)
                return i;

        return to + 1;
    }

    /** From the sample on, the streamed pad plays what the clock asks, sample for sample; over
        [gapFrom, gapTo) it may be silent instead until its piece is read, and where its sound comes
        back it fades in from silence on the join's ramp: never a step out of silence, nor a sample
        from elsewhere. */
    ::testing::AssertionResult playsInPhaseFrom (juce::int64 from, juce::int64 gapFrom = 0, juce::int64 gapTo = 0) const
    {
        const int fade = ombra::BidirectionalBufferingAudioSource::joinFadeLength;
        // The old place may still be heard at first, until the sound stops where the piece is missing;
        // a piece that came in time never stops it.
        const auto stopped = gapTo > gapFrom ? firstSilenceIn (gapFrom, gapTo) : gapTo + 1;
        const auto joined = stopped <= gapTo ? firstSoundIn (stopped, gapTo) : stopped;
        int soundsHeard = 0;

        for (auto i = from; i < rendered(); ++i)
        {
            const auto gain = i < stopped || stopped > gapTo ? 1.0f
                              : i < joined ? 0.0f
                                           : std::min (1.0f, (float) (i - joined + 1) / (float) fade);
            const auto want = wanted[(size_t) i] * gain, got = heard[(size_t) i];

            if (gain < 1.0f ? std::abs (got - want) > 1.0e-5f * std::abs (wanted[(size_t) i]) + silence : got != want)
                return ::testing::AssertionFailure() << "sample " << i << " is " << got << ", the clock asks for " << wanted[(size_t) i]
                                                     << " at gain " << gain << " (" << (got - 0.1f) / 0.8f * (float) length
                                                     << " of the clip for " << (wanted[(size_t) i] - 0.1f) / 0.8f * (float) length
                                                     << "; the sound joined at " << joined << ")";

            soundsHeard += gain == 1.0f && std::abs (wanted[(size_t) i]) > 0.05f ? 1 : 0;
        }

        if (soundsHeard < 8 * block)
            return ::testing::AssertionFailure() << "only " << soundsHeard << " samples of the clip were judged";

        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    juce::MemoryBlock bytes = rampWav (length);
    BeatClock clock;
    PadAudioProcessor streamed { "Column1Pad1", true }, inMemory { "Column1Pad2", true };
    StartAtTheGridPoint streamedStarts { streamed }, inMemoryStarts { inMemory };
    ombra::MediaSource* streamedClip = nullptr;
    juce::int64 regionStart = 0;
    bool reversed = false;
    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
    std::vector<float> heard, wanted;
};

/** How a pad comes to a place whose piece the slow disk has not read, or has kept ready. */
struct Arrival
{
    const char* name;
    float regionStart;
    /** Plays on with a fast disk to where the pads leave from. */
    std::function<void (StreamedAgainstInMemory&)> prepare;
    /** Sends the pads there with the disk slow: a kept-ready place must be heard at once. */
    std::function<void (StreamedAgainstInMemory&)> arrive;
    bool keptReady;
    bool reversed = false;
};

class StreamedClipArrivals : public StreamedAgainstInMemory, public ::testing::WithParamInterface<Arrival> {};

constexpr int slowBlocks = 12;

// The disk turns slow just before the pad arrives, and stays slow for a dozen blocks.
TEST_P (StreamedClipArrivals, AreHeardInPhaseWithTheClockOnceTheirPieceIsThereAndAtOnceWhenKeptReady)
{
    const auto& arrival = GetParam();
    setRegionStart (arrival.regionStart);
    setReversed (arrival.reversed);
    gate->set (true);
    renderBlocks (1);

    // On the beat the clock starts on, and a second of play from the region start.
    clock.start (0.0);
    forBoth ([] (PadAudioProcessor& pad) { pad.scheduleQuantizedAction (3, 0.0); });
    ASSERT_TRUE (renderHeldBlocks ((int) (rate / block)));
    arrival.prepare (*this);
    ASSERT_FALSE (HasFatalFailure());
    ASSERT_TRUE (waitUntilTheStartsAreReady (regionStart));
    const auto judgedFrom = rendered();

    gate->set (false);
    arrival.arrive (*this);
    const auto arrived = rendered();
    renderBlocks (slowBlocks);
    gate->set (true);
    // What the pad read ahead of the sample heard while the disk was slow is heard in the block after.
    const auto fastAgain = rendered() + block;
    ASSERT_TRUE (renderHeldBlocks (200));

    if (arrival.keptReady)
        EXPECT_TRUE (playsInPhaseFrom (judgedFrom));
    else
        EXPECT_TRUE (playsInPhaseFrom (judgedFrom, arrived, fastAgain));
}

void playOn (StreamedAgainstInMemory&) {}

/** Sends both pads to the fraction of the clip. */
Arrival jumpTo (const char* name, float fraction, bool reversed = false)
{
    return { name, 0.0f, playOn, [fraction] (StreamedAgainstInMemory& f) {
                 f.forBoth ([fraction] (PadAudioProcessor& pad) { pad.seekTo (fraction); });
             }, false, reversed };
}

/** Restarts both pads from their region start (backwards, its end), played from far from it. */
Arrival restartFrom (const char* name, float regionStart, bool reversed = false)
{
    return { name, regionStart, [reversed] (StreamedAgainstInMemory& f) {
                 f.forBoth ([reversed] (PadAudioProcessor& pad) { pad.seekTo (reversed ? 0.2 : 0.8); });
                 ASSERT_TRUE (f.renderHeldBlocks (40));
             }, [] (StreamedAgainstInMemory& f) { f.forBoth ([] (PadAudioProcessor& pad) { pad.retrigger(); }); }, true, reversed };
}

/** Plays on to a few blocks before the loop, which runs to the clip's end, wraps to the region start;
    backwards, from the region start to the clip's end. */
Arrival wrapFrom (const char* name, float regionStart, bool reversed = false)
{
    return { name, regionStart, [reversed] (StreamedAgainstInMemory& f) {
                 const auto at = f.positionInTheClip();
                 const auto toTheWrap = reversed ? at - f.regionStart : StreamedAgainstInMemory::length - at;
                 ASSERT_TRUE (f.renderHeldBlocks ((int) (toTheWrap / block) - 4));
             }, playOn, true, reversed };
}

INSTANTIATE_TEST_SUITE_P (Places, StreamedClipArrivals, testing::Values (
    restartFrom ("RestartAtTheClipStart", 0.0f),
    restartFrom ("RestartAtALoopStartInsideTheClip", 0.25f),
    restartFrom ("ReversedRestartAtTheClipEnd", 0.0f, true),
    wrapFrom ("LoopWrapToTheClipStart", 0.0f),
    wrapFrom ("LoopWrapToALoopStartInsideTheClip", 0.25f),
    wrapFrom ("ReversedLoopWrapToTheClipEnd", 0.0f, true),
    jumpTo ("JumpForwardMidClip", 0.6f),
    jumpTo ("JumpBackMidClip", 0.3f),
    jumpTo ("ReversedJumpMidClip", 0.4f, true)),
    [] (const testing::TestParamInfo<Arrival>& info) { return std::string (info.param.name); });

// A pad pressed on the beat as its clip arrives, before the slow disk has read anything of it,
// plays silence until its first piece is there and then joins where the clock has gone on to.
TEST_F (StreamedAgainstInMemory, AStartBeforeAnythingIsReadJoinsWhereTheClockHasGoneOn)
{
    renderBlocks (1);
    clock.start (0.0);
    forBoth ([] (PadAudioProcessor& pad) { pad.scheduleQuantizedAction (3, 0.0); });
    renderBlocks (slowBlocks);
    ASSERT_FALSE (streamedClip->holds (0, block));
    gate->set (true);
    const auto fastAgain = rendered() + block;
    ASSERT_TRUE (renderHeldBlocks (200));

    EXPECT_TRUE (playsInPhaseFrom (0, 0, fastAgain));
}

} // namespace streamed_clip_start
} // namespace pad_tests
