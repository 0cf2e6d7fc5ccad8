#include "tests/engine/pads/OfflinePad.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace pad_tests
{

using marlowfen_engine::PadAudioProcessor;

struct StartCase
{
    int blocksBefore, quantizeIndex;
    juce::int64 gridSample;
};

class QuantisedStart : public OfflinePad, public ::testing::WithParamInterface<StartCase> {};

// Both the clip's edge fade and the start ramp begin at zero gain on the start sample, so the first
// audible sample is the one after it.
TEST_P (QuantisedStart, TheClipStartsOnTheGridPointSample)
{
    const auto& c = GetParam();
    load();
    scheduleStartAfter (c.blocksBefore, c.quantizeIndex);
    renderBlocks ((int) (c.gridSample / block) - c.blocksBefore + 4);

    EXPECT_EQ (firstSoundAt (left), c.gridSample + 1);
    EXPECT_FALSE (pad.isQuantizedActionPending());
    EXPECT_TRUE (pad.isPlaying());
    EXPECT_EQ (pad.getPlayState(), PadAudioProcessor::playingState);
}

INSTANTIATE_TEST_SUITE_P (GridPoints, QuantisedStart, testing::Values (
    StartCase { 3, 3, beatSamples },            // one beat: 24000 = 187.5 blocks, mid-block
    StartCase { 30, 0, 6000 },                  // eighths of a beat: 3840 is past 3000, so 6000
    StartCase { 190, 3, 190 * block },          // a beat passed 6.7 ms ago still counts: at once
    StartCase { 200, 3, 2 * beatSamples },      // 33 ms after a beat: waits for the next one
    StartCase { 10, 5, 4 * beatSamples }));     // four beats: 96000 falls on a block edge

TEST_F (OfflinePad, AQuantisedStopFadesOutFromTheGridPointAndStops)
{
    load (8 * beatSamples, 120.0, 8);
    const auto start = startNow();
    renderBlocks (10);
    requestedStart = false;
    pad.scheduleQuantizedAction (3, 0.0);
    renderBlocks (200);

    // The full level lasts until the beat; one block later the fade has reached silence.
    EXPECT_NEAR (left[beatSamples - 1], clipValue (beatSamples - 1, start), 1.0e-3f);
    EXPECT_NEAR (left[beatSamples + 64], 0.5f * clipValue (beatSamples + 64, start), 1.0e-2f);
    for (size_t i = beatSamples + block; i < left.size(); ++i)
        ASSERT_EQ (left[i], 0.0f) << i;

    EXPECT_EQ (pad.getPlayState(), PadAudioProcessor::stoppedState);
    EXPECT_FALSE (pad.isActive());
}

struct LevelCase
{
    int parameterId;
    float value, leftRatio, rightRatio;
};

class PadLevels : public OfflinePad, public ::testing::WithParamInterface<LevelCase> {};

TEST_P (PadLevels, GainVolumeMuteAndPanAreHeard)
{
    const auto& c = GetParam();
    load (8 * beatSamples, 120.0, 8);
    pad.setParameterById (c.parameterId, c.value, false);
    const auto start = startNow();
    renderBlocks (40);

    for (juce::int64 i : { 2000, 4000, 5000 })
    {
        EXPECT_NEAR (left[(size_t) i], c.leftRatio * clipValue (i, start), 1.0e-4f) << i;
        EXPECT_NEAR (right[(size_t) i], c.rightRatio * clipValue (i, start), 1.0e-4f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Stages, PadLevels, testing::Values (
    LevelCase { PadAudioProcessor::gainId, 0.5f, 1.0f, 1.0f },
    LevelCase { PadAudioProcessor::gainId, 0.25f, 0.5f, 0.5f },
    LevelCase { PadAudioProcessor::gainId, 1.0f, 2.0f, 2.0f },
    LevelCase { PadAudioProcessor::volumeId, 0.5f, 0.5f, 0.5f },
    LevelCase { PadAudioProcessor::muteId, 1.0f, 0.0f, 0.0f },
    LevelCase { PadAudioProcessor::panId, 0.25f, 1.0f, 0.5f },
    LevelCase { PadAudioProcessor::panId, 0.75f, 0.5f, 1.0f },
    LevelCase { PadAudioProcessor::panId, 0.0f, 1.0f, 0.0f }));

// A stopped pad renders nothing through its stages: its next start ramped from the last play's
// levels over its first block, heard even at no gain.
class SilencedWhileStopped : public OfflinePad, public ::testing::WithParamInterface<LevelCase> {};

TEST_P (SilencedWhileStopped, TheNextStartIsSilentFromItsFirstSample)
{
    const auto& c = GetParam();
    load (8 * beatSamples, 120.0, 8);
    startNow();
    renderBlocks (8);
    pad.stopNow();
    renderBlocks (2);
    ASSERT_FALSE (pad.isPlaying());

    pad.setParameterById (c.parameterId, c.value, false);
    pad.start (true);
    const auto start = left.size();
    renderBlocks (4);
    ASSERT_TRUE (pad.isPlaying());
    for (size_t i = start; i < left.size(); ++i)
    {
        if (c.leftRatio == 0.0f)
            ASSERT_EQ (left[i], 0.0f) << i - start;
        if (c.rightRatio == 0.0f)
            ASSERT_EQ (right[i], 0.0f) << i - start;
    }
}

INSTANTIATE_TEST_SUITE_P (Stages, SilencedWhileStopped, testing::Values (
    LevelCase { PadAudioProcessor::gainId, 0.0f, 0.0f, 0.0f },
    LevelCase { PadAudioProcessor::volumeId, 0.0f, 0.0f, 0.0f },
    LevelCase { PadAudioProcessor::muteId, 1.0f, 0.0f, 0.0f },
    LevelCase { PadAudioProcessor::panId, 0.0f, 1.0f, 0.0f },
    LevelCase { PadAudioProcessor::panId, 1.0f, 0.0f, 1.0f }));

// Speed changes the level a little (the warping source's speed gain), so it is read from where the clip ends.
TEST_F (OfflinePad, ReverseAndSpeedChangeTheWayTheClipIsRead)
{
    struct Case { float reverse, speedFactor; double speed; };
    for (auto c : { Case { 0.0f, 0.5f, 1.0 }, Case { 1.0f, 0.5f, 1.0 }, Case { 0.0f, 0.75f, 2.0 }, Case { 0.0f, 0.25f, 0.5 },
                    Case { 1.0f, 0.75f, 2.0 } })
    {
        pad.setLooping (false);
        pad.setParameterById (PadAudioProcessor::reverseId, c.reverse, false);
        pad.setParameterById (PadAudioProcessor::speedFactorId, c.speedFactor, false);
        pad.setTempoFollow (false);
        pad.setParameterById (PadAudioProcessor::timeStretchId, 0.0f, false);
        load (beatSamples, 120.0, 1);
        const auto start = startNow();
        renderBlocks (2 * beatSamples / block + 4);

        const auto heard = (juce::int64) (beatSamples / c.speed);
        const auto early = (size_t) (start + 1000), late = (size_t) (start + heard - 1000);
        EXPECT_TRUE (left[late] != 0.0f && left[(size_t) (start + heard + 2 * block)] == 0.0f)
            << "reverse " << c.reverse << " speed " << c.speed << ": the clip lasts " << heard << " samples";
        EXPECT_EQ (left[early] > left[late], c.reverse > 0.0f) << "reverse " << c.reverse << " speed " << c.speed;
        left.clear();
        right.clear();
    }
}

TEST_F (OfflinePad, ALoopingPadWrapsAndAOneShotPadStopsAtTheClipEnd)
{
    for (bool loop : { true, false })
    {
        pad.stopNow();
        renderBlocks (2);
        pad.setLooping (loop);
        load (beatSamples, 120.0, 1);
        const auto start = startNow();
        renderBlocks (2 * beatSamples / block + 10);

        const auto afterEnd = (size_t) (start + beatSamples + 1000);
        if (loop)
        {
            EXPECT_NEAR (left[afterEnd], clipValue (1000 + start, start), 1.0e-3f) << "the loop starts again";
            EXPECT_TRUE (pad.isPlaying());
        }
        else
        {
            EXPECT_EQ (left[afterEnd], 0.0f);
            EXPECT_EQ (pad.getPlayState(), PadAudioProcessor::stoppedState);
        }
    }
}

TEST_F (OfflinePad, HostileParameterValuesNeverReachTheOutput)
{
    load (8 * beatSamples, 120.0, 8);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (int id : { PadAudioProcessor::gainId, PadAudioProcessor::volumeId, PadAudioProcessor::panId, PadAudioProcessor::startOffsetId,
                    PadAudioProcessor::endOffsetId, PadAudioProcessor::speedFactorId, PadAudioProcessor::mediaBpmId,
                    PadAudioProcessor::repeatFreqId, PadAudioProcessor::reverseId })
        for (float bad : { nan, inf, -inf, 1.0e30f, -3.0f })
            pad.setParameterById (id, bad, false);

    startNow();
    renderBlocks (100);
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i]) && std::abs (left[i]) <= 2.0f) << i;
}

TEST_F (OfflinePad, TheRegionAndEnvelopeShapeThePlay)
{
    load (8 * beatSamples, 120.0, 8);
    pad.setParameterById (PadAudioProcessor::startOffsetId, 0.25f, false);
    pad.setParameterById (PadAudioProcessor::attackId, 0.25f, false);
    pad.setParameterById (PadAudioProcessor::decayId, 0.0f, false);
    const auto start = startNow();
    renderBlocks (200);

    // The region starts a quarter into the clip; the attack rises over the next quarter.
    const auto regionStart = clipLength / 4;
    EXPECT_EQ (firstSoundAt (left), start + 1);
    for (juce::int64 t : { 1000, 12000, 24000 })
    {
        const float gain = (float) t / (float) (clipLength / 4);
        EXPECT_NEAR (left[(size_t) (start + t)], gain * RampClipReader::valueAt (regionStart + t, clipLength), 2.0e-3f) << t;
    }
}

TEST_F (OfflinePad, ALoopedRegionIsHeardWithoutGapsAtItsWrap)
{
    load (4 * beatSamples, 0.0, 0);
    pad.setParameterById (PadAudioProcessor::startOffsetId, 0.25f, false);
    pad.setParameterById (PadAudioProcessor::endOffsetId, 0.75f, false);
    const auto start = startNow();
    renderBlocks (3 * 2 * beatSamples / block);

    // The middle half of the clip, round and round: the clip's own edge fades meet at the wrap, with no
    // silence between them; and the loop is back at the region start.
    int run = 0, longestRun = 0;
    for (auto i = (size_t) start + 256; i < left.size(); ++i)
    {
        run = left[i] < 0.001f ? run + 1 : 0;
        longestRun = std::max (longestRun, run);
    }
    EXPECT_LE (longestRun, 2);
    EXPECT_NEAR (left[(size_t) start + 2 * beatSamples + 1000], RampClipReader::valueAt (beatSamples + 1000, clipLength), 1.0e-3f);
}

TEST_F (OfflinePad, AnEnvelopeOutsideItsRangeGivesWayToTheDefault)
{
    load();
    for (float bad : { 1.5f, -0.25f, std::numeric_limits<float>::quiet_NaN() })
    {
        pad.setParameterById (PadAudioProcessor::sustainId, bad, false);
        pad.setParameterById (PadAudioProcessor::attackId, 0.3f, false);
        const auto start = startNow();
        renderBlocks (10);

        EXPECT_EQ (pad.getParameterById (PadAudioProcessor::sustainId), 1.0f) << bad;
        EXPECT_EQ (pad.getParameterById (PadAudioProcessor::attackId), 0.0f) << bad;
        EXPECT_NEAR (left[(size_t) start + 1000], clipValue (start + 1000, start), 1.0e-4f) << bad;
        pad.stop (true);
        renderBlocks (2);
    }
}

TEST_F (OfflinePad, AHoldLoopStopFadesOverTheRelease)
{
    load (8 * beatSamples, 120.0, 8);
    pad.setPlayMode (PadAudioProcessor::holdLoopMode);
    pad.setParameterById (PadAudioProcessor::releaseId, 0.05f, false);   // 9600 samples
    startNow();
    renderBlocks (20);
    const auto stopAt = left.size();
    pad.stop (true);
    renderBlocks (100);

    EXPECT_GT (std::abs (left[stopAt + 9000]), 0.0f) << "still fading";
    EXPECT_EQ (left[stopAt + 9600 + block], 0.0f);
    EXPECT_EQ (pad.getPlayState(), PadAudioProcessor::stoppedState);
}

TEST_F (OfflinePad, ARetriggerRestartsFromTheRegionStart)
{
    load (8 * beatSamples, 120.0, 8);
    const auto start = startNow();
    renderBlocks (100);
    pad.retrigger();
    const auto retriggerAt = (juce::int64) left.size();
    renderBlocks (30);

    // One block of fade, then the clip starts again from its beginning.
    const auto restart = retriggerAt + block;
    EXPECT_NEAR (left[(size_t) restart + 2000], clipValue (restart + 2000, restart), 1.0e-3f);
    EXPECT_LT (left[(size_t) restart + 2000], clipValue (retriggerAt, start));
    EXPECT_TRUE (pad.isPlaying());
}

TEST_F (OfflinePad, AClipEndingOnItsOwnKeepsThePendingAction)
{
    pad.setLooping (false);
    load (beatSamples / 2, 120.0, 0);
    startNow();
    renderBlocks (4);
    pad.scheduleQuantizedAction (8, 0.0);   // 32 beats away
    renderBlocks (beatSamples / block);

    EXPECT_EQ (pad.getPlayState(), PadAudioProcessor::stoppedState);
    EXPECT_TRUE (pad.isQuantizedActionPending()) << "the pad still shows it waiting: it must still fire";
    pad.stopNow();
    renderBlocks (1);
    EXPECT_FALSE (pad.isQuantizedActionPending());
}

TEST_F (OfflinePad, ASecondScheduleWithTheSameValuesReportsNoChange)
{
    EXPECT_TRUE (pad.scheduleQuantizedAction (3, 0.0));
    EXPECT_FALSE (pad.scheduleQuantizedAction (3, 0.0));
    EXPECT_TRUE (pad.scheduleQuantizedAction (3, 8.0));
    pad.cancelQuantizedAction();
    EXPECT_FALSE (pad.isQuantizedActionPending());
}

TEST_F (OfflinePad, WithoutAClipThePadStaysSilentAndStopped)
{
    pad.start (true);
    clock.start (0.0);
    renderBlocks (4);
    EXPECT_EQ (firstSoundAt (left), -1);
    EXPECT_EQ (pad.getPlayState(), PadAudioProcessor::stoppedState);

    load();
    EXPECT_TRUE (pad.unloadSource());
    EXPECT_EQ (pad.getSource(), nullptr);
    EXPECT_EQ (pad.getLengthMs(), 0.0);
}

TEST_F (OfflinePad, AStartWaitingForItsClipIsReplayedWhenTheClipArrives)
{
    clock.start (0.0);
    pad.setAwaitingSource();
    pad.start (true);
    renderBlocks (4);
    EXPECT_EQ (pad.getPlayState(), PadAudioProcessor::stoppedState);

    load();
    renderBlocks (4);
    EXPECT_TRUE (pad.isPlaying());
    EXPECT_GT (firstSoundAt (left), 0);
}

TEST (PadAudioProcessorConversions, SpeedRepeatAndTransposeMaps)
{
    for (auto [x, factor] : { std::pair { 0.0, 0.25 }, { 0.25, 0.5 }, { 0.5, 1.0 }, { 0.75, 2.0 }, { 1.0, 4.0 }, { 0.625, 1.5 } })
    {
        EXPECT_DOUBLE_EQ (PadAudioProcessor::speedFromParameter (x), factor) << x;
        EXPECT_DOUBLE_EQ (PadAudioProcessor::parameterFromSpeed (factor), x) << factor;
    }
    EXPECT_DOUBLE_EQ (PadAudioProcessor::speedFromParameter (std::nan ("")), 1.0);
    EXPECT_DOUBLE_EQ (PadAudioProcessor::parameterFromSpeed (100.0), 1.0);

    for (auto [beats, index] : { std::pair { 0.0, 0 }, { 0.05, 0 }, { 1.0 / 16, 1 }, { 0.2, 2 }, { 1.0, 5 }, { 16.0, 9 }, { 64.0, 9 } })
        EXPECT_EQ (PadAudioProcessor::repeatIndexForBeats (beats), index) << beats;

    PadAudioProcessor pad ("Column1Pad1", true);
    for (double factor : { 0.5, 0.75, 1.0, 2.0 })
    {
        pad.setTransposeFactor (factor);
        EXPECT_NEAR (pad.getTransposeFactor(), factor, 1.0e-6) << factor;
    }
}

TEST (PadAudioProcessorTable, ParametersAreReachedByIdInTheirTableOrder)
{
    PadAudioProcessor pad ("Column1Pad1", true);
    ASSERT_EQ (pad.getNumParameters(), (int) PadAudioProcessor::numParameterIds);
    EXPECT_EQ (pad.getParameterName (22), "TempoFollow");
    EXPECT_EQ (pad.getParameterName (23), "SpeedFactor");
    EXPECT_EQ (pad.idOfParameterIndex (22), PadAudioProcessor::tempoFollowId);
    EXPECT_EQ (pad.idOfParameterIndex (23), PadAudioProcessor::speedFactorId);
    EXPECT_EQ (pad.idOfParameterIndex (99), -1);
    EXPECT_FLOAT_EQ (pad.getParameterById (PadAudioProcessor::playbackStateId), 6.0f / 7.0f);
    EXPECT_EQ (pad.getParameterById (99), 0.0f);
}

TEST_F (OfflinePad, APlayingLoopAllocatesNothingOnTheAudioThread)
{
    load (beatSamples, 120.0, 1);
    startNow();
    renderBlocks (20);

    test_support::AllocationGuard::resetViolations();
    {
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int b = 0; b < 600; ++b)   // several passes round the loop
        {
            clock.advance (block);
            pad.processBlock (buffer, midi);
        }
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
}

/** The steady tone of the clips here: a resampled block is heard at another pitch. */
constexpr double toneHz = 6000.0;

/** How much of a block's energy a tone of the given frequency explains, from 0 to 1. */
double toneShare (const float* samples, int count, double hz)
{
    double c = 0.0, s = 0.0, energy = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double phase = juce::MathConstants<double>::twoPi * hz * i / rate;
        c += samples[i] * std::cos (phase);
        s += samples[i] * std::sin (phase);
        energy += (double) samples[i] * samples[i];
    }
    return energy > 0.0 ? 2.0 * (c * c + s * s) / count / energy : 0.0;
}

/** Waits, with a generous deadline, until the priming thread has done what `done` tells. */
template <typename Done>
bool waitForPriming (Done done)
{
    for (const auto deadline = juce::Time::getMillisecondCounter() + 60000; ! done();)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

/** Waits for the priming thread to ready the pad's stretcher for a press: a press before that waits
    for it, silent. */
bool waitUntilPrimed (const PadAudioProcessor& pad)
{
    return waitForPriming ([&pad] { return pad.isStretcherPrimed(); });
}

/** Waits for the priming thread to hand the pad's stretcher a spare, primed or merely reset: a press
    then never waits for it. */
bool waitUntilSpareReady (const PadAudioProcessor& pad)
{
    return waitForPriming ([&pad] { return pad.getStretcher()->isSpareReady(); });
}

// A tempo-following pad keeps the clip's pitch from the first block of every press on, the first
// press after the clip loaded among them.
TEST_F (OfflinePad, EveryPressOfAStretchedPadKeepsThePitchFromItsFirstBlock)
{
    clock.setBpm (132.0);
    pad.setSource (makeToneClip (4 * beatSamples, toneHz, 0.5f),
                   120.0, 4);
    clock.start (0.0);

    // Each press's blocks, each block as the share of its energy at the clip's pitch and at the
    // pitch the clip would have if it were resampled to the clock's tempo.
    std::vector<std::vector<std::pair<double, double>>> presses;
    for (int press = 0; press < 3; ++press)
    {
        ASSERT_TRUE (waitUntilPrimed (pad));
        pad.seekTo (pad.getParameterById (PadAudioProcessor::startOffsetId));
        pad.start (false);
        left.clear();
        renderBlocks (8);
        presses.emplace_back();
        for (int b = 0; b < 8; ++b)
            presses.back().emplace_back (toneShare (left.data() + b * block, block, toneHz),
                                         toneShare (left.data() + b * block, block, toneHz * 132.0 / 120.0));
        pad.stopNow();
        renderBlocks (1);
    }

    for (size_t press = 0; press < presses.size(); ++press)
        for (size_t b = 0; b < presses[press].size(); ++b)
        {
            const auto [kept, resampled] = presses[press][b];
            EXPECT_GT (kept, 3.0 * resampled) << "press " << press << ", block " << b;
        }
    // The stretcher starts alike: the first block of the first press sounds as that of a later one.
    EXPECT_NEAR (presses.front().front().first, presses.back().front().first, 0.25);
}

// A stretched pad pressed again and again, sooner than the priming thread can ready its spare on a
// busy machine, never empties its stretcher on the audio thread for a press (that costs more than a
// block) nor waits for the spare: a press that finds no spare ready plays resampled, and the
// stretcher takes over in play once it has one, the one restart such a press costs. The blocks
// come at the device's pace, as the priming thread races them; the press after them plays the clip
// at its pitch once the stretcher has it.
TEST_F (OfflinePad, PressesInQuickSuccessionNeverEmptyTheStretcherOnTheAudioThread)
{
    clock.setBpm (132.0);
    pad.setSource (makeToneClip (4 * beatSamples, toneHz, 0.5f), 120.0, 4);
    clock.start (0.0);
    const auto* stretcher = pad.getStretcher();
    ASSERT_NE (stretcher, nullptr);
    ASSERT_TRUE (waitUntilPrimed (pad));

    const auto blockTime = std::chrono::microseconds (1000000 * block / (int) rate);
    auto nextBlock = std::chrono::steady_clock::now();
    const auto renderAtDevicePace = [&] (int count) {
        for (int b = 0; b < count; ++b)
        {
            std::this_thread::sleep_until (nextBlock += blockTime);
            renderBlocks (1);
        }
    };
    const auto expectNoPressRestarted = [&] {
        EXPECT_LE (stretcher->getResetsInPlay(), stretcher->getResetsPutOff()) << stretcher->getBlocksPutOff() << " blocks played resampled";
        EXPECT_EQ (stretcher->getSpareWaits(), 0);
    };
    const auto press = [&] {
        pad.seekTo (pad.getParameterById (PadAudioProcessor::startOffsetId));
        pad.start (false);
    };
    for (int p = 0; p < 60; ++p)
    {
        // Pressed again while playing, or after a stop, one to three blocks after the last press.
        press();
        renderAtDevicePace (1 + p % 3);
        if (p % 4 == 3)
        {
            pad.stopNow();
            renderAtDevicePace (1);
        }
    }
    expectNoPressRestarted();

    press();
    left.clear();
    for (const auto deadline = juce::Time::getMillisecondCounter() + 60000; stretcher->isResetPutOff() || left.empty();)
    {
        ASSERT_LT (juce::Time::getMillisecondCounter(), deadline);
        left.clear();
        renderAtDevicePace (1);
    }
    left.clear();
    renderAtDevicePace (8);
    for (int b = 0; b < 8; ++b)
        EXPECT_GT (toneShare (left.data() + b * block, block, toneHz),
                   3.0 * toneShare (left.data() + b * block, block, toneHz * 132.0 / 120.0)) << "block " << b;
    expectNoPressRestarted();
}

// A clip pad's transpose is played by its stretcher, at the clip's tempo: +12 semitones sound an
// octave up once kits that shift pitch are in; a pad at 0 keeps the smaller unity-pitch kits.
TEST_F (OfflinePad, ATransposedPadPlaysItsToneShiftedAndAnUntransposedOneKeepsUnityPitchKits)
{
    pad.setSource (makeToneClip (4 * beatSamples, toneHz / 2.0, 0.5f), 120.0, 4);
    startNow();
    renderBlocks (40);
    const auto* stretcher = pad.getStretcher();
    ASSERT_NE (stretcher, nullptr);
    EXPECT_FALSE (stretcher->shiftsPitch());
    EXPECT_GT (toneShare (left.data() + left.size() - block, block, toneHz / 2.0), 0.5);

    pad.setTransposeFactor (std::pow (2.0, 12.0 / 12.0));
    for (const auto deadline = juce::Time::getMillisecondCounter() + 60000; ! (stretcher->shiftsPitch() && stretcher->hasKits());)
    {
        ASSERT_LT (juce::Time::getMillisecondCounter(), deadline);
        renderBlocks (1);
    }
    left.clear();
    renderBlocks (40);
    const float* last = left.data() + left.size() - block;
    EXPECT_GT (toneShare (last, block, toneHz), 0.5);
    EXPECT_LT (toneShare (last, block, toneHz / 2.0), 0.1);
}

// A clip loaded on a prepared pad has its start read for the stretcher, which gets ready for the first
// press and those after it off the audio thread: they sound at once, as the presses of a pad whose clip
// came in before it was prepared, with nothing read ahead, sound from where those are first heard (a
// few blocks late at most). Pressed on a mark of the grid (an eighth of a beat, inside a block), both
// start on it, and are then where each other is, to the sample.
TEST_F (OfflinePad, PressesAfterALoadSoundAsOnesWithNothingReadAhead)
{
    const auto toneClip = [] { return makeToneClip (4 * beatSamples, toneHz, 0.5f); };
    clock.setBpm (132.0);
    PadAudioProcessor unread ("Column1Pad2", true);
    unread.setBeatClock (&clock);
    // A quantised action starts a pad through its target, as the session's does.
    struct Starter : ombra::QuantizedActionTarget
    {
        explicit Starter (PadAudioProcessor& p) : starting (p) {}
        bool executeQuantizedAction (int) override
        {
            starting.start (true);
            return true;
        }
        PadAudioProcessor& starting;
    } starter (unread);
    unread.attachQuantizedActionTarget (&starter);
    unread.setSource (toneClip(), 120.0, 4);
    unread.prepareToPlay (rate, block);
    pad.setSource (toneClip(), 120.0, 4);
    clock.start (0.0);
    renderBlocks (4);

    juce::AudioBuffer<float> unreadBlock (2, block);
    const auto heardIn = [] (const std::vector<float>& samples) { return firstSoundAt (samples, 1.0e-6f); };
    for (const bool quantised : { false, true })
        for (int press = 0; press < 2; ++press)
        {
            SCOPED_TRACE (testing::Message() << (quantised ? "on an eighth of a beat, press " : "at once, press ") << press);
            // The unread pad's spare is primed with its last press on the priming thread meanwhile: a
            // press before that would wait for it and come late.
            ASSERT_TRUE (waitUntilPrimed (pad));
            ASSERT_TRUE (waitUntilSpareReady (unread));
            for (auto* each : { &pad, &unread })
            {
                each->seekTo (each->getParameterById (PadAudioProcessor::startOffsetId));
                if (quantised)
                    each->scheduleQuantizedAction (0, 0.0);
                else
                    each->start (false);
            }
            left.clear();
            std::vector<float> expected;
            for (int b = 0; b < 48; ++b)
            {
                renderBlocks (1);
                unread.processBlock (unreadBlock, midi);
                expected.insert (expected.end(), unreadBlock.getReadPointer (0), unreadBlock.getReadPointer (0) + block);
            }

            ASSERT_GT (*std::max_element (expected.begin(), expected.end()), 0.1f);
            const auto mark = heardIn (left), heard = heardIn (expected);
            ASSERT_GE (mark, 0);
            if (quantised)
                EXPECT_NE (mark % block, 0);
            else
                EXPECT_LT (mark, block);
            EXPECT_GE (heard, mark);
            EXPECT_LE (heard, mark + 5 * block);
            // Sixteen blocks from the end of the block first heard, which fades in where the unread
            // pad's start was spread over blocks: later, the two pads' stretchers, which take different
            // turns and so keep different output ready, read their positions a frame apart at times, and
            // their phase corrections move the tone by a frame.
            const auto from = ((size_t) heard / block + 1) * block;
            float furthest = 0.0f;
            for (size_t i = from; i < from + 16 * block; ++i)
                furthest = std::max (furthest, std::abs (left[i] - expected[i]));
            // A primed stretcher keeps a different share of output ready, which moves the tone by a hair
            // (about 0.014 at 0.5); a press a frame off or read elsewhere would be off by the tone's height.
            EXPECT_LT (furthest, 0.05f);

            pad.stopNow();
            unread.stopNow();
            renderBlocks (1);
            unread.processBlock (unreadBlock, midi);
        }
}

/** The ramp clip recorded at 44.1 kHz: a 48 kHz pad resamples it before the stretcher pulls it. */
struct RampClipAt44k : RampClipReader
{
    explicit RampClipAt44k (juce::int64 length) : RampClipReader (length) { sampleRate = 44100.0; }
};

TEST_F (OfflinePad, AStretchedClipAtAnotherRateAllocatesNothingFromItsFirstBlockWhateverTheBlockSize)
{
    // The clock runs faster than the clip's tempo: the stretcher pulls more than a block from the
    // resampler. Every third block is four times the prepared size, as from a device that changed
    // its block size without preparing again.
    clock.setBpm (132.0);
    pad.setSource (new ombra::MediaSource (new ombra::ExtendedAudioFormatReader (new RampClipAt44k (88200), true, 1, false)),
                   120.0, 4);
    clock.start (0.0);
    pad.start (false);
    juce::AudioBuffer<float> large (2, 4 * block);
    float loudest = 0.0f;

    test_support::AllocationGuard::resetViolations();
    {
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int b = 0; b < 300; ++b)
        {
            auto& into = b % 3 == 2 ? large : buffer;
            clock.advance (into.getNumSamples());
            pad.processBlock (into, midi);
            loudest = std::max (loudest, into.getMagnitude (0, 0, into.getNumSamples()));
        }
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
    EXPECT_GT (loudest, 0.1f);
    EXPECT_TRUE (pad.isPlaying());
}

// A careless message thread: it schedules, cancels, changes parameters and swaps clips while the
// audio thread renders. ThreadSanitizer watches the hand-over.
TEST_F (OfflinePad, MessageThreadChangesWhileTheAudioThreadRenders)
{
    load();
    clock.start (0.0);
    {
        const RenderingThread audio (clock, { &pad });

        for (int i = 0; i < 300; ++i)
        {
            requestedStart = (i % 2) == 0;
            pad.scheduleQuantizedAction (i % 3, 0.0);
            pad.setParameterById (PadAudioProcessor::gainId, (float) (i % 10) / 10.0f, false);
            pad.seekTo (0.5);
            if (i % 5 == 0)
                pad.retrigger();
            if (i % 50 == 0)
                load();
            if (i % 7 == 0)
                pad.cancelQuantizedAction();
            std::this_thread::yield();
        }
    }

    // The storm over, the pad has taken the last clip and still does as it is asked.
    // The message thread deletes the clips the audio thread let go, as it does between blocks, so
    // the last one can go in.
    pad.cancelQuantizedAction();
    for (int b = 0; b < 400 && pad.isSourceHandoverPending(); ++b)
    {
        ASSERT_TRUE (test_support::runPostedMessages());
        renderBlocks (1);
    }
    EXPECT_FALSE (pad.isSourceHandoverPending());
    EXPECT_NEAR (pad.getLengthMs(), 1000.0, 1.0);

    pad.setParameterById (PadAudioProcessor::gainId, 1.0f, false);
    pad.start (false);
    renderBlocks (20);
    EXPECT_TRUE (pad.isPlaying());
    EXPECT_GT (*std::max_element (left.end() - block, left.end()), 0.05f);
}

} // namespace pad_tests
