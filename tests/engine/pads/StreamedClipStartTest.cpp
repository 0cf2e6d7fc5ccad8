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
        the loop's fade-in reads low: play is then just past the region start. */
    juce::int64 positionInTheClip() const
    {
        const auto last = wanted.empty() ? 0.0f : wanted.back();
        const auto after = (juce::int64) std::llround ((last - 0.1f) / 0.8f * (float) length) + 1;
        return juce::jlimit (regionStart, length - 1, after);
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
        const auto at = std::max<juce::int64> (0, positionInTheClip() - block);

        while (! streamedClip->holds (at, (int) std::min ((juce::int64) 8 * block, length - at)))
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
        kept ready: the window around play holds neither while play is far from them. */
    bool waitUntilTheStartsAreReady (juce::int64 loopStart)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        const int ready = ombra::BidirectionalBufferingAudioSource::readyLength;

        while (! (streamedClip->holds (0, ready) && streamedClip->holds (loopStart, ready)))
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;
            juce::Thread::sleep (1);
        }

        return true;
    }

    juce::int64 rendered() const { return (juce::int64) heard.size(); }

    /** From the sample on, the streamed pad plays what the clock asks, sample for sample; over
        [gapFrom, gapTo) it may be silent instead, but never plays a sample from elsewhere. */
    ::testing::AssertionResult playsInPhaseFrom (juce::int64 from, juce::int64 gapFrom = 0, juce::int64 gapTo = 0) const
    {
        int soundsHeard = 0;

        for (auto i = (size_t) from; i < heard.size(); ++i)
        {
            const bool inGap = (juce::int64) i >= gapFrom && (juce::int64) i < gapTo;

            if (inGap && std::abs (heard[i]) > silence && heard[i] != wanted[i])
                return ::testing::AssertionFailure() << "sample " << i << " sounds " << heard[i] << " before its piece was read";

            if (! inGap && heard[i] != wanted[i])
                return ::testing::AssertionFailure() << "sample " << i << " is " << heard[i] << ", the clock asks for " << wanted[i]
                                                     << " (" << (heard[i] - 0.1f) / 0.8f * (float) length << " of the clip for "
                                                     << (wanted[i] - 0.1f) / 0.8f * (float) length << ")";

            soundsHeard += ! inGap && std::abs (wanted[i]) > 0.05f ? 1 : 0;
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
};

class StreamedClipArrivals : public StreamedAgainstInMemory, public ::testing::WithParamInterface<Arrival> {};

constexpr int slowBlocks = 12;

// The disk turns slow just before the pad arrives, and stays slow for a dozen blocks.
TEST_P (StreamedClipArrivals, AreHeardInPhaseWithTheClockOnceTheirPieceIsThereAndAtOnceWhenKeptReady)
{
    const auto& arrival = GetParam();
    setRegionStart (arrival.regionStart);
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
Arrival jumpTo (const char* name, float fraction)
{
    return { name, 0.0f, playOn, [fraction] (StreamedAgainstInMemory& f) {
                 f.forBoth ([fraction] (PadAudioProcessor& pad) { pad.seekTo (fraction); });
             }, false };
}

/** Restarts both pads from their region start, played from far from it. */
Arrival restartFrom (const char* name, float regionStart)
{
    return { name, regionStart, [] (StreamedAgainstInMemory& f) {
                 f.forBoth ([] (PadAudioProcessor& pad) { pad.seekTo (0.8); });
                 ASSERT_TRUE (f.renderHeldBlocks (40));
             }, [] (StreamedAgainstInMemory& f) { f.forBoth ([] (PadAudioProcessor& pad) { pad.retrigger(); }); }, true };
}

/** Plays on to a few blocks before the loop, which runs to the clip's end, wraps to the region start. */
Arrival wrapFrom (const char* name, float regionStart)
{
    return { name, regionStart, [] (StreamedAgainstInMemory& f) {
                 const auto toTheWrap = StreamedAgainstInMemory::length - f.positionInTheClip();
                 ASSERT_TRUE (f.renderHeldBlocks ((int) (toTheWrap / block) - 4));
             }, playOn, true };
}

INSTANTIATE_TEST_SUITE_P (Places, StreamedClipArrivals, testing::Values (
    restartFrom ("RestartAtTheClipStart", 0.0f),
    restartFrom ("RestartAtALoopStartInsideTheClip", 0.25f),
    wrapFrom ("LoopWrapToTheClipStart", 0.0f),
    wrapFrom ("LoopWrapToALoopStartInsideTheClip", 0.25f),
    jumpTo ("JumpForwardMidClip", 0.6f),
    jumpTo ("JumpBackMidClip", 0.3f)),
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
