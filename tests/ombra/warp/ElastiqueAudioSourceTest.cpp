#include "ombra/DeviceLockedPrepare.h"
#include "ombra/warp/ElastiqueAudioSource.h"
#include "ombra/warp/TimeStretchKit.h"

#include "tests/ombra/warp/GeneratedSignals.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace elastique_audio_source_test
{

using warp_test::GeneratedSource;

constexpr double rate = 48000.0;
constexpr int block = 128;

/** A stretching source over a generated signal, rendered block by block as an owner does. */
struct Stretched
{
    explicit Stretched (GeneratedSource::Kind kind, double parameter = 440.0, double sampleRate = rate, bool unityPitch = false)
        : input (kind, parameter, sampleRate)
    {
        if (unityPitch)
            source.sizeForUnityPitch();
        source.prepareToPlay (block, sampleRate);
    }

    /** Renders blocks as the audio thread does, where nothing may allocate, until done() or a minute passed. */
    bool renderUntil (const std::function<bool()>& done)
    {
        for (const auto deadline = juce::Time::getMillisecondCounter() + 60000; juce::Time::getMillisecondCounter() < deadline;)
        {
            if (done())
                return true;
            const test_support::AllocationGuard::ScopedRealTimeSection realTime;
            renderBlock();
        }
        return done();
    }

    /** Renders frames of output; returns channel 0 and adds the consumed frames to `consumed`. */
    std::vector<float> render (juce::int64 frames, bool bracket = true)
    {
        std::vector<float> out;
        out.reserve ((size_t) frames);
        for (juce::int64 done = 0; done < frames; done += block)
        {
            renderBlock (bracket);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
        }
        return out;
    }

    void renderBlock (bool bracket = true)
    {
        if (bracket)
            source.beginBlock();
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, block));
        if (bracket)
            source.endBlock();
        consumed += source.takeConsumedFrames();
    }

    GeneratedSource input;
    ombra::ElastiqueAudioSource source { &input, false };
    juce::AudioBuffer<float> buffer { 2, block };
    juce::int64 consumed = 0;
};

float largestMagnitude (const std::vector<float>& samples)
{
    float largest = 0.0f;
    for (auto s : samples)
        largest = std::max (largest, std::abs (s));
    return largest;
}

TEST (ElastiqueAudioSource, KeepsThePitchAtOtherTemposAndShiftsItOnRequest)
{
    struct Case { float tempo, pitch; double expected; };
    for (const auto& c : { Case { 0.5f, 1.0f, 440.0 }, Case { 1.0f, 1.0f, 440.0 }, Case { 1.5f, 1.0f, 440.0 },
                           Case { 2.0f, 1.0f, 440.0 }, Case { 1.0f, 2.0f, 880.0 }, Case { 0.75f, 0.5f, 220.0 } })
    {
        SCOPED_TRACE (testing::Message() << "tempo " << c.tempo << " pitch " << c.pitch);
        Stretched stretched (GeneratedSource::Kind::sine);
        stretched.source.setTempo (c.tempo);
        stretched.source.setPitch (c.pitch);
        stretched.render ((juce::int64) rate / 2);
        const auto steady = stretched.render (1 << 15);
        // One bin of a 32768-point spectrum at 48 kHz is 1.5 Hz.
        EXPECT_NEAR (warp_test::peakFrequency (steady, rate), c.expected, 1.5);
        EXPECT_NEAR (largestMagnitude (steady), 0.5f, 0.1f);
    }
}

TEST (ElastiqueAudioSource, ThirtySecondsKeepTheirLengthAtEveryTempo)
{
    for (const float tempo : { 0.5f, 1.5f })
    {
        SCOPED_TRACE (tempo);
        Stretched stretched (GeneratedSource::Kind::sine);
        stretched.source.setTempo (tempo);
        const juce::int64 output = 30 * (juce::int64) rate;
        stretched.render (output);
        const double expected = (double) output * tempo;
        EXPECT_NEAR ((double) stretched.input.framesPulled, expected, 0.01 * expected);
        EXPECT_NEAR ((double) stretched.consumed, expected, 0.01 * expected);
    }
}

struct Play
{
    float tempo, pitch;
    bool pitchMovesWhilePlaying;
};

/** Plays a click a second into the input; returns the consumed count at the output sample where it
    is loudest, read between the counts before and after its block, less the click's frame. */
double heardClickError (Stretched& stretched, const Play& play, double sampleRate)
{
    const auto click = (juce::int64) sampleRate;
    stretched.input.clickFrames = { click };
    stretched.source.setTempo (play.tempo);
    if (! play.pitchMovesWhilePlaying)
        stretched.source.setPitch (play.pitch);

    double heardAt = -1.0;
    float loudest = 0.0f;
    const int pitchMoveBlock = (int) (sampleRate / 4 / block);
    for (int b = 0; b < (int) (((double) click / play.tempo + sampleRate) / block); ++b)
    {
        if (b == pitchMoveBlock)
            stretched.source.setPitch (play.pitch);
        const auto before = stretched.consumed;
        stretched.renderBlock();
        const auto* samples = stretched.buffer.getReadPointer (0);
        for (int i = 0; i < block; ++i)
            if (std::abs (samples[i]) > loudest)
            {
                loudest = std::abs (samples[i]);
                heardAt = (double) before + (double) (stretched.consumed - before) * i / block;
            }
    }

    EXPECT_GT (loudest, 0.1f);
    return heardAt - (double) click;
}

TEST (ElastiqueAudioSource, ConsumedFramesTellTheAudiblePositionWithinOneBlock)
{
    // At unity pitch the stretcher shifts pitch its cheaper way, and changes its way when the pitch
    // first moves: before any input, or while playing (then a quarter of a second in).
    for (const auto& play : { Play { 0.5f, 1.0f, false }, Play { 0.8f, 1.0f, false }, Play { 1.0f, 1.0f, false },
                              Play { 1.25f, 1.0f, false }, Play { 1.5f, 1.0f, false }, Play { 2.0f, 1.0f, false },
                              Play { 0.8f, 1.5f, false }, Play { 1.25f, 1.5f, false }, Play { 1.25f, 0.75f, false },
                              Play { 1.0f, 1.5f, true }, Play { 1.25f, 0.75f, true } })
    {
        SCOPED_TRACE (testing::Message() << "tempo " << play.tempo << " pitch " << play.pitch << (play.pitchMovesWhilePlaying ? " moved" : ""));
        Stretched stretched (GeneratedSource::Kind::clicks);
        EXPECT_NEAR (heardClickError (stretched, play, rate), 0.0, block);
    }
}

TEST (ElastiqueAudioSource, AtARateWithoutShippedDelaysTheyAreMeasuredOnceAndPositionsFollow)
{
    // The delay tables of 44.1 and 48 kHz ship with the code; no other test of this suite plays at 22.05 kHz.
    constexpr double otherRate = 22050.0;
    ASSERT_TRUE (ombra::TimeStretchKit::hasDelays ((float) rate));
    ASSERT_FALSE (ombra::TimeStretchKit::hasDelays ((float) otherRate));

    // Made before the tables are there, a source plays at once.
    Stretched early (GeneratedSource::Kind::sine, 440.0, otherRate);
    EXPECT_GT (largestMagnitude (early.render (otherRate / 2)), 0.1f);

    ombra::TimeStretchKit::waitForDelays ((float) otherRate);
    EXPECT_TRUE (ombra::TimeStretchKit::hasDelays ((float) otherRate));
    for (const auto& play : { Play { 0.8f, 1.0f, false }, Play { 1.5f, 1.0f, false }, Play { 0.8f, 1.5f, false } })
    {
        SCOPED_TRACE (testing::Message() << "tempo " << play.tempo << " pitch " << play.pitch);
        Stretched stretched (GeneratedSource::Kind::clicks, 440.0, otherRate);
        EXPECT_NEAR (heardClickError (stretched, play, otherRate), 0.0, block);
    }
}

TEST (ElastiqueAudioSource, AStretchedBlockStartsAtItsStartSampleAndLeavesTheRest)
{
    Stretched stretched (GeneratedSource::Kind::sine);
    stretched.render (8192);
    juce::AudioBuffer<float> wide (2, 3 * block);
    wide.clear();
    wide.setSample (0, 0, 7.0f);
    stretched.source.beginBlock();
    stretched.source.getNextAudioBlock (juce::AudioSourceChannelInfo (&wide, block, block));
    stretched.source.endBlock();

    EXPECT_EQ (wide.getSample (0, 0), 7.0f);
    EXPECT_EQ (wide.getMagnitude (0, 2 * block, block), 0.0f);
    EXPECT_GT (wide.getMagnitude (0, block, block), 0.1f);
}

TEST (ElastiqueAudioSource, BlocksAreSilentUnpreparedWithoutSourceOrOutsideTheLock)
{
    GeneratedSource input (GeneratedSource::Kind::sine);
    ombra::ElastiqueAudioSource unprepared (&input, false);
    juce::AudioBuffer<float> buffer (2, block);
    const auto renderedMagnitude = [&] (ombra::ElastiqueAudioSource& source, bool bracket) {
        for (int b = 0; b < 100; ++b)
        {
            buffer.applyGain (0.0f);
            buffer.setSample (0, 0, 1.0f);
            if (bracket)
                source.beginBlock();
            source.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, block));
            if (bracket)
                source.endBlock();
        }
        return buffer.getMagnitude (0, block);
    };

    EXPECT_EQ (renderedMagnitude (unprepared, true), 0.0f);

    ombra::ElastiqueAudioSource sourceless;
    sourceless.prepareToPlay (block, rate);
    EXPECT_EQ (renderedMagnitude (sourceless, true), 0.0f);

    Stretched stretched (GeneratedSource::Kind::sine);
    EXPECT_EQ (renderedMagnitude (stretched.source, false), 0.0f);
    EXPECT_GT (renderedMagnitude (stretched.source, true), 0.1f);
}

TEST (ElastiqueStretcher, RendersWhilePrepareReplacesTheInstanceOnAnotherThread)
{
    ombra::ElastiqueStretcher stretcher (2);
    stretcher.prepare (rate, block);
    GeneratedSource input (GeneratedSource::Kind::sine);
    juce::AudioBuffer<float> in (2, stretcher.getMaxInputFrames()), out (2, block);

    std::atomic<bool> stop { false };
    std::thread preparer ([&] {
        for (int i = 0; ! stop.load(); ++i)
            stretcher.prepare (i % 2 == 0 ? 44100.0 : rate, block);
    });

    // Blocks either stretch or come out silent; none may touch an instance being replaced.
    for (int b = 0; b < 200; ++b)
    {
        stretcher.beginBlock();
        const int needed = std::min (stretcher.getInputFramesNeeded (block), in.getNumSamples());
        input.getNextAudioBlock (juce::AudioSourceChannelInfo (&in, 0, needed));
        stretcher.process (juce::AudioSourceChannelInfo (&in, 0, needed), juce::AudioSourceChannelInfo (&out, 0, block));
        stretcher.endBlock();
        EXPECT_GE (stretcher.takeConsumedFrames(), 0);
        if (b % 50 == 0)
            stretcher.reset();
        EXPECT_LE (out.getMagnitude (0, block), 1.0f);
    }

    stop = true;
    preparer.join();
}

TEST (ElastiqueStretcher, PreparedInsideADevicesLockItGetsItsKitsFromAWorkerAsLastAskedFor)
{
    // A device start prepares its pads inside its callback lock: the kits, tens of milliseconds
    // each, come from a worker while blocks go on, silent until they are in. Blocks are sized at once.
    constexpr int count = 6;
    const int largestAtTwoBlocks = ombra::TimeStretchKit (2 * block / 4, 2, (float) rate, 1).getLargestFramesNeeded();
    std::vector<std::unique_ptr<ombra::ElastiqueStretcher>> stretchers;
    {
        const ombra::DeviceLockedPrepare insideTheLock;
        for (int k = 0; k < count; ++k)
        {
            stretchers.push_back (std::make_unique<ombra::ElastiqueStretcher> (2));
            // Asked again before the first kits came: the last prepare's kits are the ones put in.
            stretchers.back()->prepare (44100.0, block);
            stretchers.back()->prepare (rate, 2 * block);
            EXPECT_EQ (stretchers.back()->getMaxInputFrames(), largestAtTwoBlocks);
        }
    }
    // Some go while their kits are being made.
    for (int k = 1; k < count; k += 2)
        stretchers[(size_t) k].reset();
    std::erase (stretchers, nullptr);

    GeneratedSource input (GeneratedSource::Kind::sine);
    juce::AudioBuffer<float> in (2, largestAtTwoBlocks), out (2, 2 * block);
    const auto renderEach = [&] {
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (auto& stretcher : stretchers)
        {
            stretcher->beginBlock();
            const int needed = std::min (stretcher->getInputFramesNeeded (2 * block), in.getNumSamples());
            input.getNextAudioBlock (juce::AudioSourceChannelInfo (&in, 0, needed));
            stretcher->process (juce::AudioSourceChannelInfo (&in, 0, needed), juce::AudioSourceChannelInfo (&out, 0, 2 * block));
            stretcher->endBlock();
        }
    };

    test_support::AllocationGuard::resetViolations();
    const auto allHaveKits = [&] { return std::all_of (stretchers.begin(), stretchers.end(), [] (auto& s) { return s->hasKits(); }); };
    for (const auto deadline = juce::Time::getMillisecondCounter() + 60000; ! allHaveKits() && juce::Time::getMillisecondCounter() < deadline;)
        renderEach();
    ASSERT_TRUE (allHaveKits());
    for (int b = 0; b < 100; ++b)
        renderEach();

    EXPECT_GT (out.getMagnitude (0, 2 * block), 0.1f);
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
}

/** A click at frame 4800, read from its first frame on. */
GeneratedSource& clickFromTheStart()
{
    static GeneratedSource input = [] {
        GeneratedSource clicks (GeneratedSource::Kind::clicks);
        clicks.clickFrames = { 4800 };
        return clicks;
    }();
    input.framesPulled = 0;
    return input;
}

/** Stretches a click at frame 4800 from the first frame on, block after block, into `out`; returns
    the output sample where it is loudest, and the hops of the first block in firstHops. Allocates nothing. */
int stretchAClick (ombra::ElastiqueStretcher& stretcher, juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out,
                   int* firstHops = nullptr)
{
    auto& input = clickFromTheStart();
    for (int at = 0; at < out.getNumSamples(); at += block)
    {
        stretcher.beginBlock();
        const int needed = std::min (stretcher.getInputFramesNeeded (block), in.getNumSamples());
        input.getNextAudioBlock (juce::AudioSourceChannelInfo (&in, 0, needed));
        stretcher.process (juce::AudioSourceChannelInfo (&in, 0, needed), juce::AudioSourceChannelInfo (&out, at, block));
        if (at == 0 && firstHops != nullptr)
            *firstHops = stretcher.getHopsOfLastProcess();
        stretcher.endBlock();
    }

    const auto* samples = out.getReadPointer (0);
    return (int) (std::max_element (samples, samples + out.getNumSamples(),
                                    [] (float a, float b) { return std::abs (a) < std::abs (b); }) - samples);
}

bool waitUntil (const std::function<bool()>& condition)
{
    for (const auto deadline = juce::Time::getMillisecondCounter() + 60000; ! condition();)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

TEST (ElastiqueStretcher, AResetOnTheAudioThreadStartsAfreshWithoutAllocating)
{
    // A stretcher last used at unity starts at another pitch: the pitch's resampler meets a ratio it
    // has not seen, which at a semitone, at 1.06 or at 20 semitones down is an awkward fraction.
    for (const float pitch : { 1.0f, (float) std::pow (2.0, 1.0 / 12.0), 1.06f, (float) std::pow (2.0, -20.0 / 12.0) })
    {
        SCOPED_TRACE (pitch);
        juce::AudioBuffer<float> in (2, 8192), expected (2, 64 * block), played (2, 64 * block), oneBlock (2, block);
        ombra::ElastiqueStretcher fresh (2);
        fresh.prepare (rate, block);
        fresh.setTempo (1.25f);
        fresh.setPitch (pitch);
        const int heardFresh = stretchAClick (fresh, in, expected);
        ASSERT_GT (expected.getMagnitude (0, 0, expected.getNumSamples()), 0.1f);

        ombra::ElastiqueStretcher used (2);
        used.prepare (rate, block);
        used.setTempo (1.25f);
        stretchAClick (used, in, played);

        // Once with the spare primed, and once a block after the spare was taken, before the priming
        // thread could reset the instance given up (as a rule): then the reset waits for the spare.
        for (const bool primed : { true, false })
        {
            SCOPED_TRACE (primed ? "primed spare" : "awaiting the spare");
            test_support::AllocationGuard::resetViolations();
            if (! primed)
            {
                test_support::AllocationGuard::ScopedRealTimeSection realTime;
                used.reset();
                stretchAClick (used, in, oneBlock);
                used.reset();
            }
            ASSERT_TRUE (waitUntil ([&] { return used.isSpareReady(); }));
            int heard = -1;
            {
                test_support::AllocationGuard::ScopedRealTimeSection realTime;
                used.setPitch (pitch);
                if (primed)
                    used.reset();
                heard = stretchAClick (used, in, played);
            }
            EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
            // Nothing of the click played before the reset is left, and the new one comes where it would
            // from a new stretcher.
            EXPECT_NEAR (heard, heardFresh, 8);
            EXPECT_NEAR (played.getMagnitude (0, heard - 64, 128), expected.getMagnitude (0, heardFresh - 64, 128), 0.1f);
            EXPECT_LT (played.getMagnitude (0, 0, heard - 1024), 0.05f);
        }
    }
}

TEST (ElastiqueStretcher, StartsAgainFromTheSamePlaceSoundLikeTheFirst)
{
    juce::AudioBuffer<float> in (2, 8192), first (2, 64 * block), again (2, 64 * block);
    ombra::ElastiqueStretcher stretcher (2);
    stretcher.prepare (rate, block);
    stretcher.setTempo (1.1f);
    const int heardFirst = stretchAClick (stretcher, in, first);
    const auto consumedFirst = stretcher.takeConsumedFrames();

    // The start's input goes to the spare, which the priming thread primes with it. Starts that
    // come sooner may find the spare still being primed: the blocks until it is ready are silent
    // (a device's periods pass meanwhile; these blocks would follow each other at once, so the
    // first is asked for once it is ready). Either way they sound as the first.
    ASSERT_TRUE (waitUntil ([&] { return stretcher.isSparePrimed(); }));
    for (int start = 0; start < 8; ++start)
    {
        SCOPED_TRACE (start);
        if (start % 2 == 0)
        {
            ASSERT_TRUE (waitUntil ([&] { return stretcher.isSparePrimed(); }));
        }
        test_support::AllocationGuard::resetViolations();
        {
            test_support::AllocationGuard::ScopedRealTimeSection realTime;
            stretcher.reset();
        }
        if (stretcher.isAwaitingSpare())
        {
            ASSERT_TRUE (waitUntil ([&] { return stretcher.isSpareReady(); }));
        }
        int heard = -1;
        {
            test_support::AllocationGuard::ScopedRealTimeSection realTime;
            heard = stretchAClick (stretcher, in, again);
        }
        EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
        EXPECT_NEAR (heard, heardFirst, 8);
        EXPECT_NEAR (again.getMagnitude (0, std::max (0, heard - 64), 128), first.getMagnitude (0, heardFirst - 64, 128), 0.1f);
        EXPECT_NEAR (stretcher.takeConsumedFrames(), consumedFirst, block);
    }
}

// A start that finds no spare ready waits for the priming thread, its blocks silent: the stretcher
// counts each such start once and each block that ended still waiting, which the benchmarks read to
// tell how often starts came late and by how much. A start right after another finds the spare the
// first gave back not yet primed again.
TEST (ElastiqueStretcher, CountsTheStartsThatWaitForTheirSpareAndTheBlocksTheyWaited)
{
    Stretched stretched (GeneratedSource::Kind::sine);
    stretched.source.setTempo (1.1f);
    stretched.render (16 * block);
    const auto& stretcher = stretched.source.getStretcher();

    int waits = 0, blocksWaited = 0;
    // The priming thread may get there first, more so on a loaded machine: starts are tried until some waited.
    for (const auto deadline = juce::Time::getMillisecondCounter() + 60000; blocksWaited < 4 && juce::Time::getMillisecondCounter() < deadline;)
    {
        // Each start comes after a block played: a stretcher that played nothing since its last start
        // keeps its spare.
        ASSERT_TRUE (waitUntil ([&] { return stretcher.isSpareReady(); }));
        stretched.renderBlock();
        stretched.source.reset();
        ASSERT_FALSE (stretcher.isAwaitingSpare()) << "a ready spare takes the start at once";
        stretched.renderBlock();
        stretched.source.reset();
        waits += stretcher.isAwaitingSpare() ? 1 : 0;
        for (const auto waitEnd = juce::Time::getMillisecondCounter() + 60000; stretcher.isAwaitingSpare();)
        {
            ASSERT_LT (juce::Time::getMillisecondCounter(), waitEnd);
            stretched.renderBlock();
            blocksWaited += stretcher.isAwaitingSpare() ? 1 : 0;
        }
    }
    EXPECT_GT (blocksWaited, 0) << "no start found its spare still being primed; " << waits << " waited";
    EXPECT_EQ (stretcher.getSpareWaits(), waits);
    EXPECT_EQ (stretcher.getBlocksWaitedForSpare(), blocksWaited);
}

// A reset asked with resetIfReady right after a start, whose spare the priming thread is still
// readying, is put off instead of waited for: the stretcher is left as it plays, with nothing pending,
// allocating nothing, each call of a run counted and the run once; the first call that finds the
// spare ready resets at once and ends the run. Nothing counts as a wait for the spare.
TEST (ElastiqueStretcher, AResetIfReadyIsPutOffUntilTheSpareIsReadyAndNeverWaits)
{
    Stretched stretched (GeneratedSource::Kind::sine);
    stretched.source.setTempo (1.1f);
    stretched.render (16 * block);
    const auto& stretcher = stretched.source.getStretcher();
    const auto resetIfReady = [&] {
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        stretched.source.beginBlock();
        const bool done = stretched.source.resetIfReady (ombra::ElastiqueStretcher::Reset::inPlay);
        stretched.source.endBlock();
        return done;
    };

    int runs = 0, calls = 0;
    test_support::AllocationGuard::resetViolations();
    // The priming thread may get there first, more so on a loaded machine: resets are tried until some were put off.
    for (const auto deadline = juce::Time::getMillisecondCounter() + 60000; calls < 4 && juce::Time::getMillisecondCounter() < deadline;)
    {
        ASSERT_TRUE (waitUntil ([&] { return stretcher.isSpareReady(); }));
        stretched.renderBlock();
        ASSERT_TRUE (resetIfReady()) << "a ready spare takes the reset at once";
        stretched.renderBlock();
        bool putOff = false;
        for (const auto runEnd = juce::Time::getMillisecondCounter() + 60000; ! resetIfReady();)
        {
            ASSERT_LT (juce::Time::getMillisecondCounter(), runEnd);
            ASSERT_FALSE (stretcher.isAwaitingSpare());
            ASSERT_TRUE (stretcher.isResetPutOff());
            putOff = true;
            ++calls;
            stretched.renderBlock();
        }
        EXPECT_FALSE (stretcher.isResetPutOff());
        runs += putOff ? 1 : 0;
    }
    EXPECT_GT (calls, 0) << "no reset found its spare still being primed";
    EXPECT_EQ (stretcher.getResetsPutOff(), runs);
    EXPECT_EQ (stretcher.getBlocksPutOff(), calls);
    EXPECT_EQ (stretcher.getSpareWaits(), 0);
    EXPECT_EQ (stretcher.getBlocksWaitedForSpare(), 0);
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
}

TEST (ElastiqueStretcher, StartsExpectedOffTheAudioThreadCostABlockAndSoundAsUnprimedOnes)
{
    juce::AudioBuffer<float> in (2, 8192), unprimed (2, 64 * block), played (2, 64 * block);
    ombra::ElastiqueStretcher reference (2);
    reference.prepare (rate, block);
    reference.setTempo (1.1f);
    const int heardUnprimed = stretchAClick (reference, in, unprimed);

    // A clip loaded: its start is read as the starts will read it, or another place was expected.
    // The first start is primed with what was expected, the second with what was expected of the
    // starts after it, or else with the first start's own input.
    for (const bool expectedRight : { true, false })
    {
        SCOPED_TRACE (expectedRight ? "the starts' place expected" : "another place expected");
        ombra::ElastiqueStretcher stretcher (2);
        stretcher.prepare (rate, block);
        juce::AudioBuffer<float> start (2, stretcher.getMaxInputFrames());
        clickFromTheStart().getNextAudioBlock (juce::AudioSourceChannelInfo (&start, 0, start.getNumSamples()));
        // Elsewhere in the clip: a click right at the start.
        if (! expectedRight)
            for (int c = 0; c < 2; ++c)
                start.setSample (c, 0, 1.0f);
        stretcher.expectStarts (start, 1.1f, 1.0f);

        for (int press = 0; press < 2; ++press)
        {
            SCOPED_TRACE (press);
            ASSERT_TRUE (waitUntil ([&] { return stretcher.isSparePrimed(); }));
            // As a pad starts: the reset comes before the block's tempo, which is the first the
            // stretcher gets at the first start.
            test_support::AllocationGuard::resetViolations();
            int heard = -1, firstHops = -1;
            {
                test_support::AllocationGuard::ScopedRealTimeSection realTime;
                stretcher.reset();
                stretcher.setTempo (1.1f);
            }
            // The spare given up at the reset is primed again before the click plays: a start's input
            // is handed over only to a spare that is ready, and on a loaded machine the priming of a
            // kit that never played (twice over) can outlast the click's blocks.
            ASSERT_TRUE (waitUntil ([&] { return stretcher.isSpareReady(); }));
            {
                test_support::AllocationGuard::ScopedRealTimeSection realTime;
                heard = stretchAClick (stretcher, in, played, &firstHops);
            }
            EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
            if (expectedRight || press > 0)
                EXPECT_EQ (firstHops, 0);
            else
                EXPECT_GT (firstHops, 0);
            EXPECT_NEAR (heard, heardUnprimed, 8);
            EXPECT_NEAR (played.getMagnitude (0, heard - 64, 128), unprimed.getMagnitude (0, heardUnprimed - 64, 128), 0.1f);
            EXPECT_LT (played.getMagnitude (0, 0, heard - 1024), 0.05f);
        }
    }
}

TEST (ElastiqueStretcher, EightStartedTogetherAgainAndAgainKeepTheirHopsApart)
{
    // Eight pads pressed in one block, each with its clip at the clock's tempo: a block would take
    // the hops of half of them, if their kits, which take each other's place at every start, did not
    // keep the stretcher's turn. (Away from unity the stretcher varies its hops after transients,
    // so the hops of different material spread less evenly.)
    constexpr int count = 8, played = 120, settled = 30;
    std::vector<std::unique_ptr<ombra::ElastiqueStretcher>> stretchers;
    std::vector<std::unique_ptr<GeneratedSource>> inputs;
    for (int k = 0; k < count; ++k)
    {
        stretchers.push_back (std::make_unique<ombra::ElastiqueStretcher> (2));
        stretchers.back()->prepare (rate, block);
        stretchers.back()->setTempo (1.0f);
        inputs.push_back (std::make_unique<GeneratedSource> (GeneratedSource::Kind::sine));
    }
    juce::AudioBuffer<float> in (2, stretchers[0]->getMaxInputFrames()), out (2, block);

    for (int start = 0; start < 3; ++start)
    {
        SCOPED_TRACE (start);
        for (auto& stretcher : stretchers)
        {
            ASSERT_TRUE (waitUntil ([&] { return stretcher->isSpareReady(); }));
            stretcher->reset();
        }

        int most = 0, total = 0;
        for (int b = 0; b < played; ++b)
        {
            int hops = 0;
            for (size_t k = 0; k < stretchers.size(); ++k)
            {
                auto& stretcher = stretchers[k];
                stretcher->beginBlock();
                const int needed = std::min (stretcher->getInputFramesNeeded (block), in.getNumSamples());
                inputs[k]->getNextAudioBlock (juce::AudioSourceChannelInfo (&in, 0, needed));
                stretcher->process (juce::AudioSourceChannelInfo (&in, 0, needed), juce::AudioSourceChannelInfo (&out, 0, block));
                hops += stretcher->getHopsOfLastProcess();
                stretcher->endBlock();
            }
            if (b >= settled)
            {
                most = std::max (most, hops);
                total += hops;
            }
        }
        EXPECT_GT (total, 0);
        EXPECT_LE (most, total / (played - settled) + 1);
    }
}

TEST (ElastiqueAudioSource, RendersWithoutAllocatingWhileTempoPitchAndPositionChange)
{
    Stretched stretched (GeneratedSource::Kind::sine);
    stretched.render (8192);
    test_support::AllocationGuard::resetViolations();
    {
        test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int b = 0; b < 2000; ++b)
        {
            stretched.source.setTempo (0.5f + (float) (b % 7) * 0.25f);
            stretched.source.setPitch (b % 300 < 150 ? 1.0f : 1.5f);
            if (b % 500 == 0)
                stretched.source.reset();
            stretched.renderBlock();
        }
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
}

TEST (ElastiqueStretcher, KeepsPitchOverTempoInsideItsRange)
{
    struct Case { float firstPitch, tempo, pitch, expected; };
    const Case cases[] = {
        { 1.0f, 0.5f, 8.0f, 5.0f },    // 2 x pitch at most 10
        { 1.0f, 2.0f, 0.1f, 0.2f },    // 0.5 x pitch at least 0.1
        { 1.0f, 0.05f, 1.0f, 1.0f },   // the tempo stops at 0.1, where pitch 1 fits
        { 1.0f, 0.0f, 1.0f, 1.0f },    // no stretch is infinite
    };
    for (const auto& c : cases)
    {
        ombra::ElastiqueStretcher stretcher (2);
        stretcher.setPitch (c.firstPitch);
        stretcher.setTempo (c.tempo);
        stretcher.setPitch (c.pitch);
        stretcher.prepare (rate, block);
        stretcher.beginBlock();
        stretcher.getInputFramesNeeded (block);
        stretcher.endBlock();
        EXPECT_FLOAT_EQ (stretcher.getAppliedPitch(), c.expected) << c.tempo << " " << c.pitch;
        EXPECT_GE (stretcher.getAppliedTempo(), 0.1f);
    }

    ombra::ElastiqueStretcher lowered (2);
    lowered.setPitch (8.0f);
    lowered.setTempo (0.2f); // 5 x 8 is above 10: the pitch falls to 2
    lowered.prepare (rate, block);
    EXPECT_FLOAT_EQ (lowered.getAppliedPitch(), 2.0f);
}

TEST (ElastiqueStretcher, SemitonesAndStretchLimits)
{
    ombra::ElastiqueStretcher stretcher (2);
    stretcher.prepare (rate, block);
    EXPECT_TRUE (stretcher.setPitchSemitones (12));
    stretcher.beginBlock();
    stretcher.getInputFramesNeeded (block);
    stretcher.endBlock();
    EXPECT_NEAR (stretcher.getAppliedPitch(), 2.0f, 1e-5f);
    stretcher.setPitchSemitones (-24);
    stretcher.beginBlock();
    stretcher.getInputFramesNeeded (block);
    stretcher.endBlock();
    EXPECT_NEAR (stretcher.getAppliedPitch(), 0.25f, 1e-6f);
    EXPECT_FALSE (stretcher.setPitchSemitones (-24));

    EXPECT_TRUE (ombra::ElastiqueStretcher::isWithinStretchLimits (1.0f, 4.0f));
    EXPECT_FALSE (ombra::ElastiqueStretcher::isWithinStretchLimits (1.0f, 4.5f));
    EXPECT_FALSE (ombra::ElastiqueStretcher::isWithinStretchLimits (0.2f, 1.0f));
    EXPECT_FALSE (ombra::ElastiqueStretcher::isWithinStretchLimits (1.0f, 0.05f));
}

TEST (ElastiqueStretcher, KitsAreHeldOnlyWhileInUseAndMadeOffTheAudioThread)
{
    // An owner with nothing to stretch holds no kits; a device's callback lock sends the making of
    // them to a worker while blocks go on, silent until they are in.
    const auto liveKits = [] { return ombra::LiveInstances<ombra::TimeStretchKit>::get(); };
    const int kitsBefore = liveKits();
    Stretched stretched (GeneratedSource::Kind::sine);
    const auto& stretcher = stretched.source.getStretcher();
    EXPECT_EQ (liveKits(), kitsBefore + 2);

    stretched.source.setInUse (false);
    EXPECT_EQ (liveKits(), kitsBefore);
    EXPECT_FALSE (stretcher.holdsKits());
    EXPECT_EQ (largestMagnitude (stretched.render (8 * block)), 0.0f);
    // A new rate while out of use sizes the blocks and makes nothing.
    stretched.source.prepareToPlay (2 * block, 44100.0);
    EXPECT_EQ (liveKits(), kitsBefore);
    stretched.source.prepareToPlay (block, rate);

    stretched.source.setInUse (true);
    EXPECT_EQ (liveKits(), kitsBefore + 2);
    stretched.render ((juce::int64) rate / 4);
    EXPECT_NEAR (largestMagnitude (stretched.render (1 << 14)), 0.5f, 0.1f);

    stretched.source.setInUse (false);
    {
        const ombra::DeviceLockedPrepare insideTheLock;
        stretched.source.setInUse (true);
    }
    test_support::AllocationGuard::resetViolations();
    ASSERT_TRUE (stretched.renderUntil ([&] { return stretcher.hasKits(); }));
    EXPECT_EQ (liveKits(), kitsBefore + 2);
    stretched.render ((juce::int64) rate / 4);
    EXPECT_NEAR (largestMagnitude (stretched.render (1 << 14)), 0.5f, 0.1f);
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();

    stretched.source.setInUse (false);
    EXPECT_EQ (liveKits(), kitsBefore);
}

TEST (ElastiqueStretcher, KitsSizedForUnityPitchShiftItOnceAskedWithoutAllocatingOnTheAudioThread)
{
    Stretched stretched (GeneratedSource::Kind::sine, 440.0, rate, true);
    const auto& stretcher = stretched.source.getStretcher();
    stretched.source.setTempo (0.75f);
    stretched.render ((juce::int64) rate / 2);
    EXPECT_FALSE (stretcher.shiftsPitch());
    EXPECT_NEAR (warp_test::peakFrequency (stretched.render (1 << 15), rate), 440.0, 1.5);

    // The pitch asked on the audio thread: kits that shift it replace the ones in play, made elsewhere.
    test_support::AllocationGuard::resetViolations();
    stretched.source.setPitch (1.5f);
    ASSERT_TRUE (stretched.renderUntil ([&] { return stretcher.shiftsPitch() && stretcher.hasKits(); }));
    {
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int b = 0; b < 400; ++b)
            stretched.renderBlock();
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    EXPECT_NEAR (warp_test::peakFrequency (stretched.render (1 << 15), rate), 660.0, 1.5);
    EXPECT_NEAR (stretcher.getAppliedPitch(), 1.5f, 1e-6f);
}

} // namespace elastique_audio_source_test
