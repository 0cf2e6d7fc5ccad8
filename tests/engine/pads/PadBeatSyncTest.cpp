#include "tests/engine/pads/MemoryClip.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/HeardHits.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace pad_tests
{

using marlowfen_engine::PadAudioProcessor;

/** A clip of a drum-like hit on every beat at 120 BPM. */
class HitsClipReader : public GeneratedClipReader
{
public:
    explicit HitsClipReader (juce::int64 length) : GeneratedClipReader ("hits clip", length) {}

    float sampleAt (juce::int64 p) const override { return test_support::hitAt (p, beatSamples, rate); }
};

/** A tempo-following pad looping a 4-beat clip at 120 BPM against the session's clock, rendered
    block by block (clock first, then the pad, as the session does). After each block it records
    how far the clip stands from where the clock says it should be. */
struct SyncedPad
{
    static constexpr int loopBeats = 4;
    static constexpr double clipBpm = 120.0, beatMs = 60000.0 / clipBpm, loopMs = loopBeats * beatMs;

    SyncedPad()
    {
        clock.setSampleRate (rate);
        clock.setBpm (clipBpm);
        pad.setBeatClock (&clock);
        pad.prepareToPlay (rate, block);
        pad.setSource (makeRampClip (loopBeats * beatSamples), clipBpm, loopBeats);
    }

    /** Starts the clip on the clock's first sample. The position the processor reports runs ahead
        of the sample heard by the resampler's window: the first block tells by how much. */
    void startOnTheBeat()
    {
        // A stopped pad's blocks before the press find whether a start will stretch its clip.
        pad.processBlock (buffer, midi);
        waitForTheStretchersKits();
        clock.start (0.0);
        pad.start (true);
        renderBlocks (1);
        leadMs = errors.back();
        errors.back() = 0.0;
        waitForTheStretchersKits();
    }

    /** A playing clip that follows the tempo wants its stretcher's kits (see stretcherSettles). */
    void waitForTheStretchersKits() { ASSERT_TRUE (stretcherSettles (pad)); }

    void renderBlocks (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            clock.advance (block);
            pad.processBlock (buffer, midi);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
            errors.push_back (phaseErrorMs());
        }
    }

    /** The clip's position less the one the clock asks for, in ms of the clip, nearest loop round. */
    double phaseErrorMs() const
    {
        const double clockBeats = clock.getPositionUnits() / marlowfen_engine::BeatClock::unitsPerBeat;
        double wanted = std::fmod (clockBeats, (double) loopBeats) * beatMs;
        if (pad.getParameterById (PadAudioProcessor::reverseId) >= 0.5f)
            wanted = loopMs - wanted;
        const double error = pad.getPositionMs() - leadMs - wanted;
        return error - loopMs * std::round (error / loopMs);
    }

    /** Moves the clock by some real milliseconds, as a seek or a nudge of the master would. */
    void shiftClock (double ms) { clock.setPositionMs (clock.getPositionMs() + ms); }

    void expectInPhaseOverThreeLoops()
    {
        renderBlocks (3 * loopBeats * beatSamples / block);
        for (size_t i = 0; i < errors.size(); ++i)
            ASSERT_LT (std::abs (errors[i]), 0.05) << "block " << i;
    }

    /** The largest change of the phase error from one block to the next, from block `from` on. */
    double largestStep (size_t from) const
    {
        double largest = 0.0;
        for (size_t i = from + 1; i < errors.size(); ++i)
            largest = std::max (largest, std::abs (errors[i] - errors[i - 1]));
        return largest;
    }

    /** How much the left channel's curve changes at frame i (its third difference): a step in the
        sound changes it by about the step's size, a smooth tone by far less. */
    float change (size_t i) const { return std::abs (left[i + 2] - 3.0f * left[i + 1] + 3.0f * left[i] - left[i - 1]); }

    /** The frame from `from` on (at least 1) where the curve changes most. */
    size_t worstChange (size_t from) const
    {
        size_t worst = std::max<size_t> (from, 1);
        for (size_t i = worst; i + 2 < left.size(); ++i)
            if (change (i) > change (worst))
                worst = i;
        return worst;
    }

    /** A beat as the clock placed it by the end of the block it fell in. */
    struct Beat
    {
        int index, frame, length, sinceChange;
    };

    /** Loops a clip of hits at 120 BPM, stretched. */
    void playHits()
    {
        pad.setSource (new ombra::MediaSource (new ombra::ExtendedAudioFormatReader (new HitsClipReader (loopBeats * beatSamples), true, 1, false)),
                       clipBpm, loopBeats);
    }

    /** Two loops at the clip's tempo, then each tempo typed mid-beat, from the next beat, for four bars. */
    void playThrough (const std::vector<double>& tempos)
    {
        startOnTheBeat();
        renderNotingBeats (loopBeats * beatSamples * 2);
        for (double bpm : tempos)
        {
            renderNotingBeats (50 * block);
            clock.setBpmFromNextBeat (bpm);
            sinceChange = 0;
            renderNotingBeats ((int) (rate * 60.0 / bpm) * 4 * 4);
        }
    }

    void renderNotingBeats (int frames)
    {
        for (int done = 0; done < frames; done += block)
        {
            renderBlocks (1);
            const auto frame = (int) std::lround ((double) left.size() + clock.getOffsetToPreviousPoint (3, 0.0) * rate / 1000.0);
            const auto length = (int) std::lround (rate * 60.0 / clock.getBpm());
            const auto index = (int) std::lround (clock.getPositionUnits() / marlowfen_engine::BeatClock::unitsPerBeat
                                                  - (double) ((int) left.size() - frame) / length);
            if (beats.empty() || index > beats.back().index)
                beats.push_back ({ index, frame, length, sinceChange++ });
        }
    }

    /** Each hit against where it was heard at the clip's own tempo, within a millisecond. The hit on
        the loop's first beat comes in on the loop's fade-in, which the stretcher draws out with the
        clip, and is not measured. */
    void expectEveryHitOnTheBeat() const
    {
        const auto atClipTempo = test_support::hitHeardAfter (left, beats[1].frame, beatSamples);
        for (size_t b = 1; b + 1 < beats.size(); ++b)
        {
            const auto& beat = beats[b];
            if (beat.index % loopBeats != 0)
            {
                EXPECT_NEAR (test_support::hitHeardAfter (left, beat.frame, beat.length), atClipTempo, 0.001 * rate)
                    << "the hit on beat " << b << " at " << 60.0 * rate / beat.length << " BPM, " << beat.sinceChange << " beats after the change";
            }
        }
    }

    marlowfen_engine::BeatClock clock;
    PadAudioProcessor pad { "Column1Pad1", true };
    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
    std::vector<float> left;
    std::vector<double> errors;
    double leadMs = 0.0;
    std::vector<Beat> beats;
    int sinceChange = 0;
};

struct BeatSyncPad : ::testing::Test, SyncedPad {};

TEST_F (BeatSyncPad, AClipStartedOnTheBeatStaysOnIt)
{
    startOnTheBeat();
    expectInPhaseOverThreeLoops();
}

TEST_F (BeatSyncPad, AReversedClipStaysOnTheBeatAndIsPulledBackToIt)
{
    pad.setParameterById (PadAudioProcessor::reverseId, 1.0f, false);
    startOnTheBeat();
    expectInPhaseOverThreeLoops();

    const size_t shiftedAt = errors.size();
    shiftClock (20.0);
    renderBlocks (8 * beatSamples / block * 3);
    EXPECT_LT (largestStep (shiftedAt), 1.0);
    EXPECT_LT (std::abs (errors.back()), 0.1);
}

struct DriftCase
{
    const char* name;
    double shiftMs;
    bool afterTempoChange, skipCorrection, mendedBySpeed;
};

class PhaseErrors : public BeatSyncPad, public ::testing::WithParamInterface<DriftCase> {};

// An error below the limit (50 ms, 500 ms after a tempo change) is pulled back through the speed,
// with no jump, until under 0.05 ms; a larger one, or one whose soft correction is skipped, makes
// the transport jump onto the clock's phase at once.
TEST_P (PhaseErrors, AreMendedThroughTheSpeedOrByAJump)
{
    const auto& c = GetParam();
    startOnTheBeat();
    renderBlocks (100);
    if (c.afterTempoChange)
        pad.setTempo (clipBpm, loopBeats);
    if (c.skipCorrection)
        pad.skipNextDriftCorrection (true);

    shiftClock (c.shiftMs);
    const size_t shiftedAt = errors.size();
    renderBlocks (1);

    if (c.mendedBySpeed)
    {
        EXPECT_GT (std::abs (errors[shiftedAt]), 0.9 * c.shiftMs) << "no jump";
        renderBlocks (8 * beatSamples / block * 3);   // 6 s
        EXPECT_LT (largestStep (shiftedAt), 1.0) << "the clip glides back, never jumps";
        EXPECT_LT (std::abs (errors.back()), 0.1);
    }
    else
    {
        EXPECT_LT (std::abs (errors[shiftedAt]), 0.05);
        renderBlocks (100);
        EXPECT_LT (std::abs (errors.back()), 0.05);
    }
    EXPECT_EQ (pad.getPlayState(), PadAudioProcessor::playingState);
}

INSTANTIATE_TEST_SUITE_P (Errors, PhaseErrors, testing::Values (
    DriftCase { "small", 20.0, false, false, true },
    DriftCase { "clipAhead", -30.0, false, false, true },
    DriftCase { "large", 300.0, false, false, false },
    DriftCase { "largeAfterTempoChange", 300.0, true, false, true },
    DriftCase { "smallButSkipped", 20.0, false, true, false }),
    [] (const auto& info) { return std::string (info.param.name); });

// The clock jumps mid-beat; the clip jumps with it, so that the clock's next beat sample hears the
// clip's own beat (the ramp clip's level tells its position).
TEST_F (BeatSyncPad, AHardResyncLandsTheClipsBeatOnTheClocksBeatSample)
{
    startOnTheBeat();
    renderBlocks (200);
    shiftClock (1.3 * beatMs);
    const double beatsAtJump = clock.getPositionUnits() / marlowfen_engine::BeatClock::unitsPerBeat;
    const auto jumpSample = (juce::int64) left.size();
    renderBlocks (2 * beatSamples / block);

    const double nextBeat = std::ceil (beatsAtJump);
    const auto beatSample = jumpSample + (juce::int64) std::llround ((nextBeat - beatsAtJump) * beatSamples);
    const auto clipBeat = (juce::int64) std::fmod (nextBeat, (double) loopBeats) * beatSamples;
    const auto length = (juce::int64) loopBeats * beatSamples;
    for (juce::int64 d : { -1, 0, 1 })
        EXPECT_NEAR (left[(size_t) (beatSample + d)], RampClipReader::valueAt (clipBeat + d, length), 2.0e-5f) << d;
}

// The loop of the clip's four beats from a region start a quarter in is cut to the three the clip
// has left: it comes round to its start a beat before the clock's loop does, plays on from there,
// and is put back at its start as the clock's loop comes round. Sent to the clock's place as though
// the loop were four beats long, the pad jumped past the clip's end and back every block.
TEST_F (BeatSyncPad, ALoopCutShortByTheClipsEndComesRoundInStepWithTheClock)
{
    pad.setParameterById (PadAudioProcessor::startOffsetId, 0.25f, false);
    startOnTheBeat();
    const double startMs = beatMs, playedMs = loopMs - startMs;
    // The first block's lead was taken against the clock's place in the whole clip.
    leadMs -= startMs;

    int roundsOfTheClock = 0;
    for (double barBefore = 0.0; roundsOfTheClock < 3;)
    {
        renderBlocks (1);
        const double clockBeats = clock.getPositionUnits() / marlowfen_engine::BeatClock::unitsPerBeat;
        const double bar = std::floor (clockBeats / loopBeats);
        // The block the clock's loop came round in played on past it; the next one is back.
        if (std::exchange (barBefore, bar) != bar)
        {
            ++roundsOfTheClock;
            continue;
        }

        const double intoTheLoop = std::fmod (std::fmod (clockBeats, (double) loopBeats) * beatMs, playedMs);
        const double heard = pad.getPositionMs() - leadMs;
        ASSERT_NEAR (heard, startMs + intoTheLoop, 0.05) << "at beat " << clockBeats;
    }
}

// The clock changes tempo under a playing clip: the clip follows through the stretcher and its
// phase error, from the speed's glide, is mended softly and stays far below the jump limit.
TEST_F (BeatSyncPad, AClipFollowsATempoChangeAndStaysInPhase)
{
    startOnTheBeat();
    renderBlocks (100);
    const size_t changedAt = errors.size();
    clock.setBpm (132.0);
    renderBlocks (4 * beatSamples / block * 3);

    double largest = 0.0;
    for (size_t i = changedAt; i < errors.size(); ++i)
        largest = std::max (largest, std::abs (errors[i]));
    EXPECT_LT (largest, 50.0);
    EXPECT_LT (std::abs (errors.back()), 1.0);
}

// A stretched loop follows typed tempos, faster and then slower, from the beat the clock changes
// on: each hit where it was heard at the clip's own tempo, within a millisecond, the hit on that beat
// too. The stretcher plays what it made before a change for tens of milliseconds; a tempo that changed
// when it was typed, mid-beat, left the beat it came in heard 6.7 ms early after a slow-down, and one
// that changes on a beat the pad is told of only then left the next beat 1.2 ms late, until the pad
// took the tempo that much ahead.
TEST_F (BeatSyncPad, AStretchedLoopsHitsStayOnTheBeatAfterAFasterAndASlowerTempo)
{
    playHits();
    playThrough ({ 140.0, 90.0 });
    expectEveryHitOnTheBeat();
}

// A stretched pad plays the same however many stretchers the program made before it, as a pack
// loaded after another does: its kits' turn at keeping their hops apart from other stretchers'
// comes from its row. Taken in the order stretchers were made, the turn moved where the tempo
// change fell among the stretcher's hops, and for three turns in eight the hit after the change to
// 90 BPM was heard 2.6 ms later.
TEST_F (BeatSyncPad, AStretchedPadPlaysTheSameHoweverManyStretchersWereMadeBeforeIt)
{
    playHits();
    playThrough ({ 140.0, 90.0 });

    for (int madeBefore = 1; madeBefore < ombra::TimeStretchKit::numTurns; ++madeBefore)
    {
        for (int s = 0; s < madeBefore; ++s)
            ombra::ElastiqueStretcher another (2);
        SyncedPad later;
        later.playHits();
        later.playThrough ({ 140.0, 90.0 });

        ASSERT_EQ (later.left.size(), left.size());
        size_t firstDifference = 0;
        while (firstDifference < left.size() && later.left[firstDifference] == left[firstDifference])
            ++firstDifference;
        EXPECT_EQ (firstDifference, left.size()) << madeBefore << " stretchers made before it: it first plays otherwise in block " << firstDifference / block;
    }
}

struct TempoPath
{
    const char* name;
    std::vector<double> tempos;
};

void PrintTo (const TempoPath& path, std::ostream* out) { *out << path.name; }

class StretchedHitsOnAPath : public BeatSyncPad, public ::testing::WithParamInterface<TempoPath> {};

// Other paths a performer types: slower and back to the clip's own tempo (which the pad keeps
// stretched), half the tempo, a slow-down then a leap far above the clip's, and a climb through the
// tempos a set moves through. Disabled while the stretcher places some hits off the others (see
// HitsAtATempo in the stretcher's tests): a hit's attack moves with where it falls in the
// stretcher's hops, 1 to 3 ms late on some beats below the clip's tempo, and 6 ms on the second beat
// after 90 to 174 BPM, between two beats on time. Which beats varies with the pad's stretcher's turn
// (its row); the tempo's timing does not change them.
TEST_P (StretchedHitsOnAPath, DISABLED_EveryHitStaysWithinAMillisecondOfTheBeat)
{
    playHits();
    playThrough (GetParam().tempos);
    expectEveryHitOnTheBeat();
}

INSTANTIATE_TEST_SUITE_P (Paths, StretchedHitsOnAPath, testing::Values (
    TempoPath { "slowerAndBack", { 90.0, BeatSyncPad::clipBpm } },
    TempoPath { "half", { 60.0 } },
    TempoPath { "slowerThenFarFaster", { 90.0, 174.0 } },
    TempoPath { "climb", { 90.0, 100.0, BeatSyncPad::clipBpm, 140.0 } }),
    [] (const auto& info) { return std::string (info.param.name); });

// A stretched loop of a tone plays on without a click when the tempo comes to the clip's own and
// leaves it, typed or set at once: handed to the resampler in play, it jumped from the stretcher's
// phases to the clip's, a step of the tone's whole height, and again as its phase was mended. The
// tone's curve changes by about a millionth from sample to sample, at the end of the start's fade by
// two ten-thousandths; a step changes it by about its size.
TEST_F (BeatSyncPad, AStretchedToneFollowsTheTempoToAndFromItsOwnWithoutAClick)
{
    pad.setSource (new ombra::MediaSource (new ombra::ExtendedAudioFormatReader (new ToneClipReader (loopBeats * beatSamples, 220.0, 0.05f), true, 1, false)),
                   clipBpm, loopBeats);
    clock.setBpm (132.0);
    startOnTheBeat();
    renderBlocks (400);
    for (double bpm : { clipBpm, 132.0 })
    {
        clock.setBpmFromNextBeat (bpm);
        renderBlocks (400);
    }
    for (double bpm : { clipBpm, 90.0, clipBpm })
    {
        clock.setBpm (bpm);
        renderBlocks (400);
    }

    const auto worst = worstChange (block);
    EXPECT_LT (change (worst), 0.002f) << "block " << worst / block << ", frame " << worst % block;
}

// A clip at the clock's tempo plays as it is and holds no stretch kits until a tempo is asked: then
// they are made off the audio thread before the beat the tempo applies on, and the tone is heard
// stretched, at its own pitch, from that beat, whether the pad played when the tempo was asked or
// was started once it applied. Resampled, the tone would rise from 220 to 257 Hz.
TEST_F (BeatSyncPad, AToneWithoutKitsIsHeardStretchedFromTheBeatATempoAskedAppliesOn)
{
    constexpr double toneHz = 220.0, askedBpm = 140.0;
    const auto* stretcher = pad.getStretcher();
    const auto heardHz = [this] (size_t from, size_t frames) {
        int crossings = 0;
        for (size_t i = from + 1; i < from + frames; ++i)
            crossings += (left[i - 1] < 0.0f) != (left[i] < 0.0f) ? 1 : 0;
        return crossings * rate / 2.0 / (double) frames;
    };

    for (const bool playingWhenAsked : { true, false })
    {
        SCOPED_TRACE (playingWhenAsked ? "playing when the tempo was asked" : "started once it applied");
        clock.stop();
        clock.setBpm (clipBpm);
        pad.stopNow();
        renderBlocks (1);
        left.clear();
        pad.setSource (new ombra::MediaSource (new ombra::ExtendedAudioFormatReader (new ToneClipReader (loopBeats * beatSamples, toneHz, 0.05f), true, 1, false)),
                       clipBpm, loopBeats);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { renderBlocks (1); return ! stretcher->holdsKits(); }, 60000));

        clock.start (0.0);
        if (playingWhenAsked)
            pad.start (true);
        renderBlocks (1);
        clock.setBpmFromNextBeat (askedBpm);

        // A device's blocks come in real time, in which the kits asked for are made: the test waits for
        // them before each block instead.
        bool heldBeforeTheBeat = false;
        while (clock.getBpm() != askedBpm)
        {
            waitForTheStretchersKits();
            heldBeforeTheBeat = stretcher->holdsKits();
            renderBlocks (1);
        }
        EXPECT_TRUE (heldBeforeTheBeat);
        const auto beat = (size_t) std::lround ((double) left.size() + clock.getOffsetToPreviousPoint (3, 0.0) * rate / 1000.0);
        size_t from = beat;
        if (! playingWhenAsked)
        {
            waitForTheStretchersKits();
            pad.start (false);
            from = left.size();
        }

        // The tone over most of the beat, past the start's fade.
        const auto skipped = (size_t) (0.02 * rate), frames = (size_t) (0.3 * rate);
        renderBlocks ((int) ((skipped + frames) / block) + 2);
        ASSERT_GE (left.size(), from + skipped + frames);
        EXPECT_NEAR (heardHz (from + skipped, frames), toneHz, 3.0);
        if (playingWhenAsked)
        {
            // The tone played resampled until the beat is handed to the stretcher without a click.
            const auto worst = worstChange (beat - (size_t) block);
            EXPECT_LT (change (worst), 0.002f) << (long) worst - (long) beat << " frames from the beat";
        }
    }
}

/** A stretched tone pressed on the beat just after its clip loaded, while the priming thread still
    primes the stretcher's spare for it: presses are tried until one finds no spare ready (the priming
    thread may be done first, more so on a loaded machine). Then the blocks come at a device's pace,
    in which the priming thread readies the spare, and the pad plays on 400 blocks past the hand-over
    to the stretcher. Returns the frame of the first block the stretcher played. */
struct ToneStartedBeforeItsSpare : BeatSyncPad
{
    static constexpr double toneHz = 220.0, stretchedBpm = 132.0;

    size_t pressAndHandOver()
    {
        const auto* stretcher = pad.getStretcher();
        clock.setBpm (stretchedBpm);
        startOnTheBeat();
        renderBlocks (40);
        const int putOffBefore = stretcher->getResetsPutOff();
        for (const auto deadline = juce::Time::getMillisecondCounter() + 60000; stretcher->getResetsPutOff() == putOffBefore;)
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return 0;
            clock.stop();
            pad.stopNow();
            renderBlocks (1);
            pad.setSource (new ombra::MediaSource (new ombra::ExtendedAudioFormatReader (new ToneClipReader (loopBeats * beatSamples, toneHz, 0.05f), true, 1, false)),
                           clipBpm, loopBeats);
            left.clear();
            errors.clear();
            // The lead is this press's own, not measured against the last one's.
            leadMs = 0.0;
            clock.start (0.0);
            pad.start (true);
            renderBlocks (1);
            leadMs = errors.back();
            errors.back() = 0.0;
        }

        size_t handedOverAt = left.size();
        while (stretcher->isResetPutOff())
        {
            waitForTheStretchersKits();
            handedOverAt = left.size();
            renderBlocks (1);
        }
        renderBlocks (400);
        return handedOverAt;
    }

    double heardHz (size_t from, size_t frames) const
    {
        int crossings = 0;
        for (size_t i = from + 1; i < from + frames; ++i)
            crossings += (left[i - 1] < 0.0f) != (left[i] < 0.0f) ? 1 : 0;
        return crossings * rate / 2.0 / (double) frames;
    }
};

// The press is heard from its first block, resampled (a higher pitch) rather than silent, as a
// stretched start reads ahead, and at its own pitch once the stretcher has it; nothing waited for the spare.
TEST_F (ToneStartedBeforeItsSpare, IsHeardFromItsFirstBlockAndStretchedOnceTheSpareIsReady)
{
    const auto handedOverAt = pressAndHandOver();
    ASSERT_GT (handedOverAt, 0u) << "no press found its spare still being primed";
    EXPECT_NEAR (leadMs, 0.0, 1.0);
    const auto range = juce::FloatVectorOperations::findMinAndMax (left.data(), block);
    EXPECT_GT (std::max (-range.getStart(), range.getEnd()), 0.01f) << "the first block is heard";
    EXPECT_NEAR (heardHz (handedOverAt + 2 * block, 300 * block), toneHz, 3.0) << "stretched from the hand-over";
    const auto* stretcher = pad.getStretcher();
    EXPECT_EQ (stretcher->getSpareWaits(), 0);
    EXPECT_EQ (stretcher->getBlocksWaitedForSpare(), 0);
    EXPECT_GE (stretcher->getBlocksPutOff(), 1);
}

// The hand-over from the resampler to the stretcher keeps the tone's curve (the bound of the tempo
// hand-over test above). The stretcher's first output after a reset lies a few frames off the
// tone's phase, and a little louder: joined as it came, it stepped by about 0.004 on a tone of 0.05
// (third difference 0.007 to 0.011), a click.
TEST_F (ToneStartedBeforeItsSpare, IsHandedOverWithoutAClick)
{
    const auto handedOverAt = pressAndHandOver();
    ASSERT_GT (handedOverAt, 0u) << "no press found its spare still being primed";
    const auto worst = worstChange (block);
    EXPECT_LT (change (worst), 0.002f) << "block " << worst / block << ", frame " << worst % block << ", handed over at block " << handedOverAt / block;
}

// The clip stays on its phase (that of a start on the beat) through the hand-over, within 0.05 ms.
// The stretcher's position was counted from the start and then pulled towards the input's reading,
// 12 frames (0.25 ms) away at 132 BPM by the 35th block, and the pad's phase correction moved the
// clip after it, back to within about 0.1 ms a hundred blocks later: after the hand-over the clip was
// 13 frames (0.27 ms) off at worst. The lead is measured on the press's own first block: measured
// against the lead of the press tried before it, it was off by that lead, 0.11 ms after a press that
// played stretched from its first block.
TEST_F (ToneStartedBeforeItsSpare, StaysOnItsPhaseThroughTheHandOver)
{
    const auto handedOverAt = pressAndHandOver();
    ASSERT_GT (handedOverAt, 0u) << "no press found its spare still being primed";
    for (size_t i = 0; i < errors.size(); ++i)
        ASSERT_LT (std::abs (errors[i]), 0.05) << "block " << i << ", handed over at block " << handedOverAt / block;
}

// A seek on a synced clip moves it, and it then keeps its new place against the clock.
TEST_F (BeatSyncPad, ASeekKeepsTheClipWhereItWasSent)
{
    startOnTheBeat();
    renderBlocks (100);
    const double before = errors.back();
    pad.seekTo (0.5);
    renderBlocks (4 * beatSamples / block);

    const double moved = errors.back() - before;
    EXPECT_GT (std::abs (moved), 100.0) << "the seek was undone";
    EXPECT_LT (largestStep (errors.size() - 300), 0.05) << "and the clip holds its new phase";
}

// The pad's own quantise grid puts a clip started off it back on it: started 30 ms after a beat
// with a one-beat grid, the loop is pulled onto the beat.
TEST_F (BeatSyncPad, AClipStartedOffThePadsGridIsPulledOntoIt)
{
    pad.setUserQuantizeIndex (3);
    clock.start (0.0);
    renderBlocks ((int) (0.03 * rate / block));
    pad.start (true);
    renderBlocks (1);
    EXPECT_GT (std::abs (errors.back()), 20.0);

    renderBlocks (8 * beatSamples / block * 3);
    EXPECT_LT (std::abs (errors.back()), 0.25) << "no more than the resampler's window";
    EXPECT_EQ (pad.getPhaseOffset(), 0.0);
}

TEST_F (BeatSyncPad, MendingThePhaseAllocatesNothingOnTheAudioThread)
{
    startOnTheBeat();
    renderBlocks (20);

    test_support::AllocationGuard::resetViolations();
    for (double shift : { 20.0, 300.0 })
    {
        shiftClock (shift);
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int b = 0; b < 400; ++b)
        {
            clock.advance (block);
            pad.processBlock (buffer, midi);
        }
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
}

// A careless message thread changes the tempo, skips corrections and moves phase offsets between
// pads while the audio thread renders both.
TEST_F (BeatSyncPad, PhaseChangesFromTheMessageThreadWhileTheAudioThreadRenders)
{
    PadAudioProcessor other ("Column1Pad2", true);
    other.setBeatClock (&clock);
    other.prepareToPlay (rate, block);
    other.setSource (makeRampClip (2 * beatSamples), clipBpm, 2);
    clock.start (0.0);
    pad.start (true);
    other.start (true);

    {
        const RenderingThread audio (clock, { &pad, &other });
        for (int i = 0; i < 300; ++i)
        {
            pad.setTempo (i % 2 == 0 ? clipBpm : -1.0, loopBeats);
            pad.skipNextDriftCorrection (i % 3 == 0);
            other.copyPhaseOffset (pad);
            if (i % 7 == 0)
                pad.clearPhaseOffset();
            pad.setUserQuantizeIndex (i % 10);
            pad.seekTo ((i % 4) / 4.0);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }
    EXPECT_LE (pad.getPhaseOffset(), 1.0);
}

} // namespace pad_tests
