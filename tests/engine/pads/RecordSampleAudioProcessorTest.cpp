#include "engine/pads/RecordSampleAudioProcessor.h"
#include "ombra/sources/LoopingAudioSource.h"
#include "ombra/sources/SmoothingAudioFormatReaderSource.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace pad_tests
{

using marlowfen_engine::BeatClock;
using marlowfen_engine::PadAudioProcessor;
using marlowfen_engine::RecordSampleAudioProcessor;

/** 200 blocks make a beat at 120 BPM. */
constexpr int recordBlock = 120;
constexpr int blocksPerBeat = beatSamples / recordBlock;

/** The input at a sample of the session: different at every sample, so any shift or loss shows. */
float inputAt (juce::int64 sample)
{
    return 0.25f * (float) std::sin ((double) sample * 0.01) + (float) (sample % 97) / 970.0f;
}

/** A pad recorded into by the processor, rendered block by block against a 120 BPM beat clock the
    way the session runs it: the clock advances over the block, then the recorder takes the block. */
struct SampleRecording : ::testing::Test
{
    SampleRecording()
    {
        clock.setSampleRate (rate);
        clock.setBpm (120.0);
        pad.setBeatClock (&clock);
        pad.prepareToPlay (rate, recordBlock);
        recorder.setBeatClock (&clock);
        recorder.prepareToPlay (rate, recordBlock);
        recorder.onTakeWritten = [this] (const juce::String& s) { status = s; written = true; };
        clock.start (0.0);
    }

    ~SampleRecording() override { recorder.onTakeWritten = nullptr; }

    /** Renders blocks of the input; each block must come back unchanged. */
    void renderBlocks (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < recordBlock; ++i)
                    buffer.setSample (ch, i, inputAt (sample + i));

            clock.advance (recordBlock);
            recorder.processBlock (buffer, midi);

            for (int i = 0; i < recordBlock; ++i)
                ASSERT_EQ (buffer.getSample (1, i), inputAt (sample + i));
            sample += recordBlock;
        }
    }

    /** Runs blocks and the message loop until the take is the pad's clip. */
    void finishTake()
    {
        for (int b = 0; b < 100 && recorder.isTakeUnderWay(); ++b)
        {
            test_support::runPostedMessages();
            renderBlocks (1);
        }
        test_support::runPostedMessages();
        ASSERT_FALSE (recorder.isTakeUnderWay());
    }

    /** The pad's clip, read whole. */
    juce::AudioBuffer<float> padClip()
    {
        auto* reader = pad.getSource() != nullptr ? pad.getSource()->getReader() : nullptr;
        if (reader == nullptr)
            return {};
        juce::AudioBuffer<float> clip (2, (int) reader->lengthInSamples);
        reader->read (&clip, 0, clip.getNumSamples(), 0, true, true);
        return clip;
    }

    BeatClock clock;
    juce::MemoryBlock file;   // outlives the recorder, which may still be writing into it
    PadAudioProcessor pad { "Column1Pad1", false };
    RecordSampleAudioProcessor recorder;
    juce::AudioBuffer<float> buffer { 2, recordBlock };
    juce::MidiBuffer midi;
    juce::int64 sample = 0;
    juce::String status;
    bool written = false;
};

TEST (RecordSampleTakeLength, BeatsTempoAndTheTwentySecondCut)
{
    struct Case { int beats; double bpm, rate; int block; juce::int64 expected; };
    const Case cases[] = {
        { 16, 120.0, 44100.0, 0, 352800 },
        { 16, 120.0, 44100.0, 512, 353280 },      // rounded up to whole blocks
        { 64, 120.0, 44100.0, 0, 882000 },        // 32 s cut to 20 s
        { 3, 120.0, 48000.0, 120, 72000 },
        { 0, 120.0, 48000.0, 120, 0 },
        { -4, 120.0, 48000.0, 120, 0 },
        { 4, 0.0, 48000.0, 120, 0 },
        { 4, std::nan (""), 48000.0, 120, 0 },
        { 4, 120.0, std::numeric_limits<double>::infinity(), 120, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (RecordSampleAudioProcessor::takeLengthFor (c.beats, c.bpm, c.rate, c.block), c.expected)
            << c.beats << " beats at " << c.bpm << " BPM";
}

TEST_F (SampleRecording, ATakeOfBeatsStartsAndEndsOnTheBeatSamplesAndHoldsTheInputExactly)
{
    renderBlocks (blocksPerBeat);
    // Started before the block that begins on beat 1.
    ASSERT_TRUE (recorder.prepareRecording (&pad, new juce::MemoryOutputStream (file, false), 4, false));
    ASSERT_TRUE (recorder.startRecording (&pad));
    const juce::int64 takeStart = sample;
    ASSERT_EQ (takeStart, beatSamples);
    renderBlocks (4 * blocksPerBeat);
    EXPECT_FALSE (recorder.isRecording()) << "the take ends by itself at beat 5";
    finishTake();

    const auto clip = padClip();
    ASSERT_EQ (clip.getNumSamples(), 4 * beatSamples);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < clip.getNumSamples(); ++i)
            ASSERT_EQ (clip.getSample (ch, i), inputAt (takeStart + i)) << "channel " << ch << " sample " << i;

    EXPECT_FLOAT_EQ (pad.getParameterById (PadAudioProcessor::repeatFreqId), 0.7f);
    EXPECT_FALSE (pad.isRecordingOn());

    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return written; }, 30000));
    EXPECT_EQ (status, "");
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::MemoryInputStream (file, false), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->bitsPerSample, 16u);
    ASSERT_EQ (reader->lengthInSamples, 4 * beatSamples);
    juce::AudioBuffer<float> stored (2, (int) reader->lengthInSamples);
    reader->read (&stored, 0, stored.getNumSamples(), 0, true, true);
    // Within one 16-bit step: the writer may read the take from the read-writer's 16-bit memory.
    for (int i = 0; i < stored.getNumSamples(); ++i)
        ASSERT_NEAR (stored.getSample (0, i), inputAt (takeStart + i), 1.5 / 32768.0) << i;
}

TEST_F (SampleRecording, ATakeOfThreeBeatsLeavesThePadLengthAndWithoutAStreamStillReachesThePad)
{
    pad.setParameterById (PadAudioProcessor::repeatFreqId, 0.3f, false);
    ASSERT_TRUE (recorder.prepareRecording (&pad, nullptr, 3, false));
    ASSERT_TRUE (recorder.startRecording (&pad));
    renderBlocks (3 * blocksPerBeat + 1);
    finishTake();

    EXPECT_EQ (padClip().getNumSamples(), 3 * beatSamples);
    EXPECT_FLOAT_EQ (pad.getParameterById (PadAudioProcessor::repeatFreqId), 0.3f);
    EXPECT_FALSE (written);
}

// The first pass of an overdub records the input over the pad's own clip, which plays along.
TEST_F (SampleRecording, AnOverdubStoppedAfterAQuarterKeepsThePadsOldClipForTheRest)
{
    const juce::int64 clipLength = 2 * beatSamples;
    pad.setSource (makeRampClip (clipLength), 120.0, 2);
    // With loop the take has the clip's own beats, whatever was asked.
    ASSERT_TRUE (recorder.prepareRecording (&pad, nullptr, 8, true));
    ASSERT_EQ (recorder.getTakeLength(), clipLength);
    ASSERT_TRUE (recorder.startRecording (&pad));
    const juce::int64 takeStart = sample;
    renderBlocks (blocksPerBeat / 2);
    recorder.stopRecording();
    finishTake();

    const auto clip = padClip();
    ASSERT_EQ (clip.getNumSamples(), clipLength);
    const int quarter = beatSamples / 2;
    // The pad's start fades in over a few milliseconds; from then on the quarter holds the input
    // over the old clip, and the rest the old clip alone.
    for (int i = (int) rate / 100; i < clip.getNumSamples(); ++i)
    {
        const float old = RampClipReader::valueAt (i, clipLength);
        const float expected = i < quarter ? inputAt (takeStart + i) + old : old;
        ASSERT_NEAR (clip.getSample (0, i), expected, 1.0e-6f) << i;
    }
}

TEST_F (SampleRecording, ALoopRecordsEachPassOverThePreviousOneWhichThePadPlays)
{
    ASSERT_TRUE (recorder.prepareRecording (&pad, nullptr, 1, true));
    ASSERT_TRUE (recorder.startRecording (&pad));
    const juce::int64 firstPass = sample;
    renderBlocks (blocksPerBeat);   // pass 1: the input alone
    EXPECT_TRUE (recorder.isRecording());
    EXPECT_TRUE (pad.isRecording());
    const juce::int64 secondPass = sample;
    renderBlocks (blocksPerBeat / 4);
    recorder.stopRecording();
    finishTake();

    const auto clip = padClip();
    ASSERT_EQ (clip.getNumSamples(), beatSamples);
    const int quarter = beatSamples / 4;
    // The pad's start fades in over a few milliseconds; from then on its playback is the first pass.
    for (int i = (int) rate / 100; i < clip.getNumSamples(); ++i)
    {
        const float previous = inputAt (firstPass + i);
        const float expected = i < quarter ? previous + inputAt (secondPass + i) : previous;
        ASSERT_NEAR (clip.getSample (0, i), expected, 1.0e-6f) << i;
    }
}

/** Less than this is silence (a filter's tail of nothing is not exactly 0). */
constexpr float silence = 1.0e-9f;
/** The fades of a clip at its ends, its reader's smoothing and its loop's: where a loop wraps. */
constexpr int clipEndFade = std::max (ombra::LoopingAudioSource::fadeLength, ombra::SmoothingAudioFormatReaderSource::fadeLength);

struct TakeEndCase
{
    const char* name;
    int playMode;
    bool recorderFirst;   // the session renders the pads after the recorder, save when it records the drumming pads
};

class TakeEnd : public SampleRecording, public ::testing::WithParamInterface<TakeEndCase> {};

// A take that reaches its length leaves the pad as if it had played the take all along: a loop goes
// on round from the sample after the take's last, heard from the next block on whichever renders
// first; a one-shot has reached its end and is silent.
TEST_P (TakeEnd, ALoopPadGoesOnRoundItsTakeAndAnyOtherStops)
{
    const auto& c = GetParam();
    pad.setPlayMode (c.playMode);
    ASSERT_TRUE (recorder.prepareRecording (&pad, nullptr, 1, false));
    ASSERT_TRUE (recorder.startRecording (&pad));
    const auto takeStart = sample;
    const auto takeEnd = takeStart + beatSamples;

    // As the session renders: the recorder hands an ended take over before anything renders, and a
    // pad that records is left out of the mix. The message thread runs between blocks.
    std::vector<float> heard;
    juce::AudioBuffer<float> out (2, recordBlock);
    const auto renderPad = [&] {
        out.clear();
        if (! pad.isRecording())
            pad.processBlock (out, midi);
        heard.insert (heard.end(), out.getReadPointer (0), out.getReadPointer (0) + recordBlock);
    };
    for (int b = 0; b < 3 * blocksPerBeat; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < recordBlock; ++i)
                buffer.setSample (ch, i, inputAt (sample + i));
        clock.advance (recordBlock);
        recorder.handOverEndedTake();
        if (! c.recorderFirst)
            renderPad();
        recorder.processBlock (buffer, midi);
        if (c.recorderFirst)
            renderPad();
        sample += recordBlock;
        test_support::runPostedMessages();
    }
    EXPECT_FALSE (recorder.isTakeUnderWay());
    EXPECT_EQ (padClip().getNumSamples(), beatSamples);

    const auto at = [&] (juce::int64 s) { return heard[(size_t) (s - takeStart)]; };
    EXPECT_EQ (firstSoundAt ({ heard.begin(), heard.begin() + beatSamples }, silence), -1) << "the pad was heard while it recorded";

    if (c.playMode != PadAudioProcessor::loopMode)
    {
        EXPECT_FALSE (pad.isPlaying());
        EXPECT_EQ (firstSoundAt ({ heard.begin() + (takeEnd - takeStart), heard.end() }, silence), -1) << "the pad played on";
        return;
    }

    // After the start's fade, the input as the take holds it, a beat later: only the clip's own fades
    // at its ends, where the loop wraps, touch it. Its start was one on the grid.
    EXPECT_TRUE (pad.isPlaying());
    EXPECT_TRUE (pad.isQuantisedStart());
    EXPECT_GT (std::abs (at (takeEnd + recordBlock / 2)), silence) << "nothing in the first block after the take";
    for (auto s = takeEnd + recordBlock; s < sample; ++s)
    {
        const auto inTake = (s - takeStart) % beatSamples;
        if (inTake > clipEndFade && inTake < beatSamples - clipEndFade)
            ASSERT_NEAR (at (s), inputAt (takeStart + inTake), 1.0e-6f) << s - takeEnd << " samples after the take";
    }
}

INSTANTIATE_TEST_SUITE_P (SampleRecording, TakeEnd, testing::Values (
    TakeEndCase { "LoopAfterTheRecorder", PadAudioProcessor::loopMode, true },
    TakeEndCase { "LoopBeforeTheRecorder", PadAudioProcessor::loopMode, false },
    TakeEndCase { "OneShot", PadAudioProcessor::oneShotMode, true }),
    [] (const auto& info) { return std::string (info.param.name); });

/** Takes started from the pad's quantised action: `ahead` of their grid point (a lead that catches
    an early hit) or just after it. The clock runs 37 samples ahead of the blocks, so grid points fall
    inside blocks. */
struct GridTake : SampleRecording
{
    static constexpr int gridIndex = 3;    // one beat
    static constexpr int offGrid = 37;

    GridTake() { clock.advance (offGrid); }

    /** Takes the second beat from now as the grid point, renders up to `blocksFromGrid` blocks from
        the one holding it, then asks for the start. */
    void requestAt (int blocksFromGrid, bool ahead)
    {
        grid = (sample / beatSamples + 2) * beatSamples - offGrid;
        const auto blockOfGrid = grid / recordBlock;
        renderBlocks ((int) (blockOfGrid + blocksFromGrid - sample / recordBlock));
        takeStart = sample;
        recorder.requestStart (gridIndex, ahead);
    }

    /** The input sample that the take's sample i holds when the take began at takeStart and recorded
        `recorded` samples; -1 for a sample the take did not record. */
    juce::int64 inputHeldAt (int i, juce::int64 length, juce::int64 recorded) const
    {
        const auto firstWritten = ((takeStart - grid) % length + length) % length;
        const auto since = ((i - firstWritten) % length + length) % length;
        return since < recorded ? takeStart + since : -1;
    }

    juce::int64 grid = 0, takeStart = 0;
};

TEST_F (GridTake, ATakeStartedAroundItsGridPointHoldsThatPointAtItsFirstSample)
{
    struct Case { const char* name; int blocksFromGrid; bool ahead; bool overOldClip; int stopAfterBlocks; };
    const Case cases[] = {
        { "a lead of 200 ms, ending by itself", -80, true, false, -1 },
        { "a block after its point, ending by itself", 1, false, false, -1 },
        { "on the block holding its point", 0, false, false, -1 },
        // Stopped before the take's end crosses back over the grid point: the rest, at the same
        // positions, is the old clip's, on both sides of the take's end.
        { "a lead over an old clip, stopped after half a beat", -80, true, true, blocksPerBeat / 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A pad that loops, as pads do unless made one-shot: its clip plays on across the take's end.
        pad.setLooping (c.overOldClip);
        if (c.overOldClip)
            pad.setSource (makeRampClip (beatSamples), 120.0, 1);
        ASSERT_TRUE (recorder.prepareRecording (&pad, nullptr, 1, c.overOldClip));
        const auto length = recorder.getTakeLength();
        ASSERT_EQ (length, beatSamples);
        requestAt (c.blocksFromGrid, c.ahead);
        renderBlocks (c.stopAfterBlocks < 0 ? blocksPerBeat + 1 : c.stopAfterBlocks);
        const auto recorded = c.stopAfterBlocks < 0 ? length : (juce::int64) c.stopAfterBlocks * recordBlock;
        if (c.stopAfterBlocks >= 0)
            recorder.stopRecording();
        finishTake();

        const auto clip = padClip();
        ASSERT_EQ (clip.getNumSamples(), length);
        // Over an old clip the input lies over it, but where the pad's playback fades: in as it
        // starts, and across the clip's own end as it loops.
        const int fade = c.overOldClip ? (int) rate / 100 : 0;
        // The looping pad follows the clock: its clip may come back from its end a fraction of a
        // sample off, a few steps of the ramp at most.
        const float tolerance = c.overOldClip ? 1.0e-4f : 1.0e-6f;
        for (int i = 0; i < clip.getNumSamples(); ++i)
        {
            const auto held = inputHeldAt (i, length, recorded);
            const float old = c.overOldClip ? RampClipReader::valueAt (i, length) : 0.0f;
            if (held >= 0 && (held < takeStart + fade || i < fade || i >= length - fade))
                continue;
            const float expected = held >= 0 ? inputAt (held) + old : old;
            ASSERT_NEAR (clip.getSample (0, i), expected, tolerance) << "sample " << i << " (the take began " << takeStart - grid
                                                                   << " samples from the grid point)";
        }
        // A take begun after its point records the point at its end, a loop later.
        EXPECT_EQ (clip.getSample (1, 0), inputAt (takeStart <= grid ? grid : grid + length))
            << "the take's first sample is not the grid point";

        // The next case records into a pad at rest, as a take from the performer does.
        pad.stopNow();
        pad.unloadSource();
        renderBlocks (2);
        test_support::runPostedMessages();
    }
}

TEST_F (GridTake, ALoopStartedAheadOfItsGridPointRecordsEachPassOverItselfOnTheGrid)
{
    ASSERT_TRUE (recorder.prepareRecording (&pad, nullptr, 1, true));
    requestAt (-80, true);
    const juce::int64 firstPass = takeStart;
    renderBlocks (blocksPerBeat);   // pass 1: the input alone
    ASSERT_TRUE (recorder.isRecording());
    const juce::int64 secondPass = sample;
    renderBlocks (blocksPerBeat / 4);
    recorder.stopRecording();
    finishTake();

    const auto clip = padClip();
    ASSERT_EQ (clip.getNumSamples(), beatSamples);
    // Where each pass began (the first's lead before the grid point, at the take's end) the pad's
    // playback of the first pass fades in over a few milliseconds; elsewhere every sample of the
    // second pass lies over the same sample of the first.
    const auto firstWritten = (int) (((firstPass - grid) % beatSamples + beatSamples) % beatSamples);
    const int fade = (int) rate / 100;
    for (int i = 0; i < clip.getNumSamples(); ++i)
    {
        const int since = ((i - firstWritten) % beatSamples + beatSamples) % beatSamples;
        if (since < fade)
            continue;
        const float previous = inputAt (firstPass + since);
        const float expected = since < beatSamples / 4 ? previous + inputAt (secondPass + since) : previous;
        ASSERT_NEAR (clip.getSample (0, i), expected, 1.0e-6f) << i;
    }
}

TEST_F (SampleRecording, ACancelledTakeLeavesNoTakeAndNoStateBehind)
{
    const int baseline = RecordSampleAudioProcessor::liveTakes.load();

    for (const int blocksBeforeCancel : { -1, 0, 3, blocksPerBeat + 5 })
    {
        SCOPED_TRACE (blocksBeforeCancel);
        auto* oldClip = makeRampClip (beatSamples);
        pad.setSource (oldClip, 120.0, 1);
        ASSERT_TRUE (recorder.prepareRecording (&pad, new juce::MemoryOutputStream (file, false), 1, false));
        if (blocksBeforeCancel >= 0)
        {
            ASSERT_TRUE (recorder.startRecording (&pad));
            renderBlocks (blocksBeforeCancel);
        }

        recorder.reset();
        test_support::runPostedMessages();
        renderBlocks (2);
        test_support::runPostedMessages();

        EXPECT_EQ (pad.getSource(), oldClip);
        EXPECT_FALSE (pad.isRecordingOn());
        EXPECT_FALSE (recorder.isRecording());
        EXPECT_EQ (RecordSampleAudioProcessor::liveTakes.load(), baseline);
        EXPECT_FALSE (recorder.startRecording (&pad)) << "a cancelled take never starts";
        EXPECT_FALSE (written);
        EXPECT_EQ (file.getSize(), 0u);
    }
}

/** A full disk: nothing written reaches it. */
struct FullDisk : juce::OutputStream
{
    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return 0; }
    bool write (const void*, size_t) override { return false; }
};

TEST_F (SampleRecording, ATakeWhoseFileCannotBeWrittenLeavesThePadsOldClipAndSaysSo)
{
    auto* oldClip = makeRampClip (beatSamples);
    pad.setSource (oldClip, 120.0, 1);
    ASSERT_TRUE (recorder.prepareRecording (&pad, new FullDisk(), 1, false));
    ASSERT_TRUE (recorder.startRecording (&pad));
    renderBlocks (blocksPerBeat + 1);
    finishTake();

    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return written; }, 30000));
    EXPECT_NE (status, "");
    EXPECT_EQ (pad.getSource(), oldClip);
    renderBlocks (2);
    test_support::runPostedMessages();
    EXPECT_EQ (pad.getSource(), oldClip);

    // The next take is made as usual.
    written = false;
    ASSERT_TRUE (recorder.prepareRecording (&pad, new juce::MemoryOutputStream (file, false), 1, false));
    ASSERT_TRUE (recorder.startRecording (&pad));
    renderBlocks (blocksPerBeat + 1);
    finishTake();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return written; }, 30000));
    EXPECT_EQ (status, "");
    EXPECT_NE (pad.getSource(), oldClip);
}

TEST_F (SampleRecording, TakesAreFreedOnceWhateverGoesFirst)
{
    const int baseline = RecordSampleAudioProcessor::liveTakes.load();

    for (const bool padFirst : { true, false })
    {
        juce::MemoryBlock written;
        auto target = std::make_unique<PadAudioProcessor> ("Column1Pad2", false);
        auto take = std::make_unique<RecordSampleAudioProcessor>();
        target->prepareToPlay (rate, recordBlock);
        take->setBeatClock (&clock);
        take->prepareToPlay (rate, recordBlock);
        bool done = false;
        take->onTakeWritten = [&done] (const juce::String&) { done = true; };
        ASSERT_TRUE (take->prepareRecording (target.get(), new juce::MemoryOutputStream (written, false), 1, false));
        ASSERT_TRUE (take->startRecording (target.get()));

        for (int b = 0; b <= blocksPerBeat + 1; ++b)
        {
            take->processBlock (buffer, midi);
            test_support::runPostedMessages();
        }
        ASSERT_NE (target->getSource(), nullptr);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&done] { return done; }, 30000));

        padFirst ? target.reset() : take.reset();
        padFirst ? take.reset() : target.reset();
        test_support::runPostedMessages();
        EXPECT_TRUE (test_support::runMessageLoopUntil (
            [baseline] { return RecordSampleAudioProcessor::liveTakes.load() == baseline; }, 10000));
    }
}

TEST_F (SampleRecording, RecordingAndLoopingAllocateNothingOnTheAudioThread)
{
    ASSERT_TRUE (recorder.prepareRecording (&pad, nullptr, 1, true));
    ASSERT_TRUE (recorder.startRecording (&pad));
    renderBlocks (2);

    test_support::AllocationGuard::resetViolations();
    {
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        // Two and a half passes: two swaps of the slots.
        for (int b = 0; b < 5 * blocksPerBeat / 2; ++b)
        {
            clock.advance (recordBlock);
            recorder.processBlock (buffer, midi);
        }
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
    EXPECT_TRUE (recorder.isRecording());
}

TEST_F (SampleRecording, RefusesWhatCannotMakeATake)
{
    EXPECT_FALSE (recorder.prepareRecording (nullptr, nullptr, 4, false));
    EXPECT_FALSE (recorder.prepareRecording (&pad, nullptr, 0, false));
    EXPECT_FALSE (recorder.startRecording (&pad)) << "nothing prepared";

    ASSERT_TRUE (recorder.prepareRecording (&pad, nullptr, 1, false));
    PadAudioProcessor otherPad { "Column2Pad1", false };
    EXPECT_FALSE (recorder.prepareRecording (&otherPad, nullptr, 1, false)) << "a take is under way";
    EXPECT_FALSE (recorder.startRecording (&otherPad));
    recorder.setBeatClock (nullptr);
    recorder.reset();
    EXPECT_FALSE (recorder.prepareRecording (&pad, nullptr, 1, false)) << "no tempo";
}

TEST_F (SampleRecording, MessageThreadCommandsWhileTheAudioThreadRenders)
{
    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, recordBlock);
        juce::MidiBuffer none;
        while (running.load())
        {
            block.clear();
            clock.advance (recordBlock);
            recorder.handOverEndedTake();
            recorder.processBlock (block, none);
            // The pad plays on from a take that reached its length, as its group renders it.
            if (! pad.isRecording())
                pad.processBlock (block, none);
        }
    });

    for (int round = 0; round < 20; ++round)
    {
        if (recorder.prepareRecording (&pad, new juce::MemoryOutputStream(), 1, round % 2 == 0))
            recorder.startRecording (&pad);
        test_support::runMessageLoopFor (2);
        round % 3 == 0 ? recorder.reset() : recorder.stopRecording();
        test_support::runMessageLoopFor (2);
        recorder.reset();
    }

    running.store (false);
    audio.join();
    test_support::runPostedMessages();
    recorder.reset();
    EXPECT_FALSE (recorder.isRecording());
}

} // namespace pad_tests
