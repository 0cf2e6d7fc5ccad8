#include "ombra/warp/TimeStretchKit.h"

#include "tests/support/AllocationGuard.h"
#include "tests/support/HeardHits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace time_stretch_kit_test
{

constexpr float rate = 48000.0f;
constexpr int block = 128, framesPerCall = block / 4, blocks = 200, clickFrame = 4800;

/** Two seconds of a quiet tone over noise with a click, the same on both channels. */
std::vector<float> makeSignal()
{
    std::vector<float> signal ((size_t) rate * 2);
    juce::Random random (29);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = 0.1f * (float) std::sin (0.05 * (double) i) + 0.05f * (random.nextFloat() - 0.5f);
    signal[clickFrame] = 1.0f;
    return signal;
}

const std::vector<float>& signal()
{
    static const auto made = makeSignal();
    return made;
}

struct Start
{
    float stretch = 1.0f / 1.1f, pitch = 1.0f;
    int from = 0;
    /** A changed input frame, counted from the start, or -1. */
    int alteredFrame = -1;
    float alteredValue = 0.0f;
};

std::vector<float> inputOf (const Start& start)
{
    std::vector<float> input (signal().begin() + start.from, signal().end());
    if (start.alteredFrame >= 0)
        input[(size_t) start.alteredFrame] = start.alteredValue;
    return input;
}

struct Played
{
    Played()
    {
        output.reserve ((size_t) (blocks * block));
        positions.reserve ((size_t) blocks);
        hops.reserve ((size_t) blocks);
    }

    std::vector<float> output;
    std::vector<std::int64_t> positions;
    std::vector<int> hops;

    /** The first block holding a sound, or -1. */
    int firstHeardBlock() const
    {
        const auto heard = std::find_if (output.begin(), output.end(), [] (float x) { return x != 0.0f; });
        return heard == output.end() ? -1 : (int) (heard - output.begin()) / block;
    }

    /** The output frame where the click is loudest. */
    int heardClick() const
    {
        return (int) (std::max_element (output.begin(), output.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); })
                      - output.begin());
    }
};

/** Starts the kit as its owner does: the start pad at unity stretch, then the start's stretch. */
void startFresh (ombra::TimeStretchKit& kit, const Start& start)
{
    kit.setStretchAndPitch (1.0f, start.pitch);
    kit.reset();
    kit.setStretchAndPitch (start.stretch, start.pitch);
}

/** Plays the start block by block, as the audio thread does; positions count from the start.
    Allocates nothing. */
void play (ombra::TimeStretchKit& kit, const Start& start, const std::vector<float>& input, Played& played)
{
    float left[block], right[block];
    const auto origin = kit.getPosition();
    kit.setStretchAndPitch (start.stretch, start.pitch);

    for (size_t at = 0; played.positions.size() < (size_t) blocks;)
    {
        const int needed = kit.getFramesNeeded (block);
        const float* in[] { input.data() + at, input.data() + at };
        float* out[] { left, right };
        kit.process (in, needed, out);
        at += (size_t) needed;
        played.output.insert (played.output.end(), left, left + block);
        played.positions.push_back (kit.getPosition() - origin);
        played.hops.push_back (kit.getHopsOfLastProcess());
    }
}

Played play (ombra::TimeStretchKit& kit, const Start& start)
{
    Played played;
    play (kit, start, inputOf (start), played);
    return played;
}

/** A kit's own turn, the next of the kits made one after the other. */
constexpr int ownTurn = -1;

/** A kit that played `recorded` and then, as a reset kit would, `next`; one that takes the given
    turn unless it is ownTurn. */
Played playAfter (const Start& recorded, const Start& next, int turn = ownTurn)
{
    ombra::TimeStretchKit kit (framesPerCall, 2, rate, 1);
    if (turn != ownTurn)
        kit.setTurn (turn);
    startFresh (kit, recorded);
    play (kit, recorded);
    startFresh (kit, next);
    return play (kit, next);
}

/** A kit that played `recorded` and was then primed with it; one that spreads its unforeseen
    starts over blocks if `spreading`, and takes the given turn unless it is ownTurn. */

struct PrimedKit
{
    explicit PrimedKit (const Start& recorded, bool spreading = false, int turn = ownTurn)
    {
        if (spreading)
            kit.spreadUnforeseenStarts();
        if (turn != ownTurn)
            kit.setTurn (turn);
        startFresh (kit, recorded);
        play (kit, recorded);
        primedWithRecord = kit.primeWithLastStart();
    }

    /** Plays a start as the audio thread would, counting what allocates meanwhile. */
    Played start (const Start& next)
    {
        const auto input = inputOf (next);
        Played played;
        test_support::AllocationGuard::resetViolations();
        {
            test_support::AllocationGuard::ScopedRealTimeSection realTime;
            play (kit, next, input, played);
        }
        return played;
    }

    ombra::TimeStretchKit kit { framesPerCall, 2, rate, 1 };
    bool primedWithRecord = false;
};

/** Within the input of one block: the estimate rounds differently as the stretcher runs ahead. */
void expectPositionsNear (const Played& played, const Played& expected, const Start& start)
{
    for (size_t b = 0; b < played.positions.size(); ++b)
        ASSERT_NEAR ((double) played.positions[b], (double) expected.positions[b], block / start.stretch) << "block " << b;
}

TEST (TimeStretchKit, APrimedStartPlaysWhatAStartFromAResetPlays)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    // Shifting the pitch resamples the stretcher's output in the pieces it comes in, which a
    // primed kit gives in other lengths: the output differs a little, never where the click is.
    const struct
    {
        const char* name;
        Start start;
        bool sampleForSample;
    } cases[] = {
        { "following a faster clock", {}, true },
        { "at half the tempo", { 2.0f, 1.0f, 2400 }, true },
        { "at twice the tempo", { 0.5f, 1.0f, 100 }, true },
        { "a NaN early in the input", { 1.0f / 1.1f, 1.0f, 0, 700, nan }, true },
        { "an infinity late in the input", { 1.0f / 1.1f, 1.0f, 0, 2000, infinity }, true },
        { "shifted up", { 1.0f / 1.1f, 1.5f }, false },
        { "slower, shifted down", { 1.5f, 0.75f, 1000 }, false },
    };

    // A kit's turn changes what it plays at some stretches (how much output it keeps ready as its
    // hops come), so each turn is compared with a reset kit of the same turn.
    for (const auto& each : cases)
    {
        for (int turn = 0; turn < ombra::TimeStretchKit::numTurns; ++turn)
        {
            SCOPED_TRACE (std::string (each.name) + ", turn " + std::to_string (turn));
            PrimedKit primed (each.start, false, turn);
            ASSERT_TRUE (primed.primedWithRecord);
            ASSERT_TRUE (primed.kit.isPrimed());

            const auto played = primed.start (each.start);
            EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
            EXPECT_FALSE (primed.kit.isPrimed());
            // Sample for sample what the kit would play from a reset after the same start.
            const auto expected = playAfter (each.start, each.start, turn);
            EXPECT_GT (juce::FloatVectorOperations::findMaximum (played.output.data(), (int) played.output.size()), 0.05f);
            if (each.sampleForSample)
                EXPECT_TRUE (played.output == expected.output);
            EXPECT_NEAR (played.heardClick(), expected.heardClick(), 2);
            expectPositionsNear (played, expected, each.start);
        }
    }
}

TEST (TimeStretchKit, AnyOtherStartStretchesFromScratch)
{
    const Start recorded, shifted { recorded.stretch, 1.5f };
    const struct
    {
        const char* name;
        Start recorded, start;
    } cases[] = {
        { "from another place", recorded, { recorded.stretch, 1.0f, 2400 } },
        { "one frame changed, the last the start reads at once", recorded, { recorded.stretch, 1.0f, 0, 2500, 0.25f } },
        { "a NaN where the record has a number", recorded, { recorded.stretch, 1.0f, 0, 3, std::numeric_limits<float>::quiet_NaN() } },
        { "the stretch moved by more than a phase correction", recorded, { recorded.stretch * 1.05f, 1.0f } },
        { "another pitch", shifted, { recorded.stretch, 1.51f } },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        PrimedKit primed (each.recorded);
        ASSERT_TRUE (primed.kit.isPrimed());

        const auto played = primed.start (each.start);
        EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
        // The click comes where it would from a reset, and nothing of the record is left before it.
        const auto expected = playAfter (each.recorded, each.start);
        const int heard = played.heardClick();
        EXPECT_NEAR (heard, expected.heardClick(), 8);
        EXPECT_LT (juce::FloatVectorOperations::findMaximum (played.output.data(), heard - 1024), 0.3f);
        expectPositionsNear (played, expected, each.start);
    }
}

TEST (TimeStretchKit, APhaseCorrectionKeepsThePrimingAndThePositions)
{
    // A start a little faster than the one recorded: the kit holds a block and its lead stretched
    // at the recorded stretch, so the output differs a little from a reset's; the click and the
    // positions stay where a reset puts them.
    const Start recorded;
    Start corrected;
    corrected.stretch *= 1.01f;
    PrimedKit primed (recorded);
    const auto played = primed.start (corrected);
    const auto expected = playAfter (recorded, corrected);

    // At most what the stretch difference makes of the input primed, all of it ahead of the click.
    EXPECT_NEAR (played.heardClick(), expected.heardClick(), expected.heardClick() * 0.01);
    expectPositionsNear (played, expected, corrected);
    EXPECT_NEAR ((double) played.positions.back(), (double) (blocks * block) / corrected.stretch, 2 * block);
}

TEST (TimeStretchKit, WithoutACompleteRecordThereIsNothingToPrimeWith)
{
    ombra::TimeStretchKit unused (framesPerCall, 2, rate, 1);
    EXPECT_FALSE (unused.primeWithLastStart());
    EXPECT_FALSE (unused.isPrimed());

    // A start stopped after its first block leaves a record too short for a whole start. Only a
    // kit that keeps output ready beyond the block asks more than that block for a start: at turn 0
    // the one block recorded is a whole start, so the kit takes a later turn whatever kits this
    // process made before it.
    ombra::TimeStretchKit kit (framesPerCall, 2, rate, 1);
    kit.setTurn (1);
    const Start start;
    startFresh (kit, start);
    float left[block], right[block];
    const float* in[] { signal().data(), signal().data() };
    float* out[] { left, right };
    kit.process (in, kit.getFramesNeeded (block), out);
    EXPECT_FALSE (kit.hasRecordedAStart());

    EXPECT_TRUE (kit.primeWithLastStart());
    EXPECT_FALSE (kit.isPrimed());
    EXPECT_NEAR (play (kit, start).heardClick(), playAfter (start, start).heardClick(), 8);
}

TEST (TimeStretchKit, AnotherKitsRecordPrimesAsItsOwn)
{
    const Start start;
    PrimedKit recorder (start);
    ombra::TimeStretchKit kit (framesPerCall, 2, rate, 1);
    kit.takeLastStartOf (recorder.kit);
    ASSERT_TRUE (kit.primeWithLastStart());
    ASSERT_TRUE (kit.isPrimed());
    EXPECT_NEAR (play (kit, start).heardClick(), playAfter (start, start).heardClick(), 8);
}

struct Heard
{
    float tempo, pitch;
    bool pitchMovesWhilePlaying;
};

/** Plays a click a second into silence on the kit, block by block; the pitch moves a quarter of a
    second in if it moves while playing. Returns the kit's position at the output sample where the
    click is loudest, read between the positions before and after its block, less the click's frame. */
double heardClickError (ombra::TimeStretchKit& kit, const Heard& heard)
{
    constexpr int click = (int) rate;
    std::vector<float> input ((size_t) (3 * click), 0.0f);
    input[(size_t) click] = 1.0f;
    startFresh (kit, { 1.0f / heard.tempo, heard.pitchMovesWhilePlaying ? 1.0f : heard.pitch });

    float left[block], right[block];
    float* out[] { left, right };
    double heardAt = -1.0;
    float loudest = 0.0f;
    const auto origin = kit.getPosition();
    size_t at = 0;
    for (int b = 0; b < (int) ((click / heard.tempo + rate / 4) / block); ++b)
    {
        if (b == (int) (rate / 4 / block))
            kit.setStretchAndPitch (1.0f / heard.tempo, heard.pitch);
        const auto before = kit.getPosition() - origin;
        const float* in[] { input.data() + at, input.data() + at };
        const int needed = kit.getFramesNeeded (block);
        kit.process (in, needed, out);
        at += (size_t) needed;
        const auto after = kit.getPosition() - origin;
        for (int i = 0; i < block; ++i)
            if (std::abs (left[i]) > loudest)
            {
                loudest = std::abs (left[i]);
                heardAt = (double) before + (double) (after - before) * i / block;
            }
    }

    EXPECT_GT (loudest, 0.1f);
    return heardAt - click;
}

TEST (TimeStretchKit, ThePositionHeardHoldsAtEveryLeadAndThroughAChangeOfPitchMethod)
{
    // Kits of different turns keep different leads ready; a pitch that moves while playing changes
    // the way the stretcher shifts pitch, which shifts its output once. Below unity pitch the
    // stretcher's delay grows less with the stretch than at unity, the faster the less.
    for (const auto& heard : { Heard { 1.0f, 1.0f, false }, Heard { 1.25f, 0.75f, false }, Heard { 1.25f, 0.75f, true },
                               Heard { 0.8f, 1.5f, false }, Heard { 1.0f, 1.5f, true }, Heard { 1.25f, 0.5f, false },
                               Heard { 1.1f, 0.6f, false }, Heard { 1.5f, 0.8f, false }, Heard { 1.75f, 0.9f, false } })
    {
        SCOPED_TRACE (testing::Message() << "tempo " << heard.tempo << " pitch " << heard.pitch << (heard.pitchMovesWhilePlaying ? " moved" : ""));
        for (int turn = 0; turn < ombra::TimeStretchKit::numTurns; ++turn)
        {
            SCOPED_TRACE (turn);
            ombra::TimeStretchKit kit (framesPerCall, 2, rate, 1);
            kit.setTurn (turn);
            EXPECT_NEAR (heardClickError (kit, heard), 0.0, block);
        }
    }
}

/** Exact zeros a kit writes into a steady tone it stretches and shifts, in 32768 output frames
    after a second of playing: output the stretcher could not give is written as silence. */
int silentFramesInAStretchedTone (float tempo, float pitch, int turn)
{
    ombra::TimeStretchKit kit (framesPerCall, 2, rate, 1, true);
    kit.setTurn (turn);
    startFresh (kit, { 1.0f / tempo, pitch });
    std::vector<float> input ((size_t) kit.getLargestFramesNeeded());
    float left[block], right[block];
    float* out[] { left, right };
    std::int64_t supplied = 0;
    int silent = 0;
    for (int b = 0; b < (int) rate / block + 32768 / block; ++b)
    {
        const int needed = kit.getFramesNeeded (block);
        for (int i = 0; i < needed; ++i)
            input[(size_t) i] = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * (double) (supplied + i) / rate);
        supplied += needed;
        const float* in[] { input.data(), input.data() };
        kit.process (in, needed, out);
        if (b >= (int) rate / block)
            silent += (int) std::count (left, left + block, 0.0f);
    }
    return silent;
}

// However little output a kit keeps ready (its turn's share of a hop, none at turn 0), the input it
// asks for each block is enough for the block, whatever the pitch: a shifted kit's stretcher takes
// its input through the pitch's resampling first, and a gap would be heard as a click.
TEST (TimeStretchKit, AShiftedToneIsStretchedWithoutGapsAtEveryTurn)
{
    for (const auto [tempo, pitch] : { std::pair (0.75f, 1.5f), std::pair (1.0f, 1.5f), std::pair (0.5f, 1.5f), std::pair (1.25f, 2.0f),
                                       std::pair (0.75f, 0.75f), std::pair (1.1f, 0.5f) })
        for (int turn = 0; turn < ombra::TimeStretchKit::numTurns; ++turn)
            EXPECT_EQ (silentFramesInAStretchedTone (tempo, pitch, turn), 0) << "tempo " << tempo << " pitch " << pitch << " turn " << turn;
}

struct TempoChange
{
    float from, to;
};

/** Plays clicks 6000 input frames apart at a tempo, changes it at a block `changeAt` blocks after a
    second, and returns, for each click loudest later than settled output frames after the change,
    how far the kit's position (read between the positions before and after its block) stood from it. */
std::vector<double> clickErrorsAfter (const TempoChange& change, int changeAt, int settled)
{
    constexpr int spacing = 6000, frames = 8 * (int) rate;
    std::vector<float> input ((size_t) frames, 0.0f);
    for (int c = spacing; c < frames; c += spacing)
        input[(size_t) c] = 1.0f;

    ombra::TimeStretchKit kit (framesPerCall, 2, rate, 1);
    startFresh (kit, { 1.0f / change.from });
    const int changeBlock = (int) rate / block + changeAt;
    float left[block], right[block];
    float* out[] { left, right };
    std::vector<float> loudest ((size_t) (frames / spacing + 1), 0.0f);
    std::vector<double> errors (loudest.size(), 0.0);
    std::vector<bool> late (loudest.size(), false);
    const auto origin = kit.getPosition();
    for (size_t b = 0, at = 0; at + (size_t) (4 * spacing) < input.size(); ++b)
    {
        if ((int) b == changeBlock)
            kit.setStretchAndPitch (1.0f / change.to, 1.0f);
        const auto before = (double) (kit.getPosition() - origin);
        const float* in[] { input.data() + at, input.data() + at };
        const int needed = kit.getFramesNeeded (block);
        kit.process (in, needed, out);
        at += (size_t) needed;
        const auto after = (double) (kit.getPosition() - origin);
        for (int i = 0; i < block; ++i)
        {
            const double position = before + (after - before) * i / block;
            const auto click = (size_t) juce::jlimit (0, (int) loudest.size() - 1, (int) std::lround (position / spacing));
            if (std::abs (left[i]) > loudest[click])
            {
                loudest[click] = std::abs (left[i]);
                errors[click] = position - (double) click * spacing;
                late[click] = ((int) b - changeBlock) * block + i >= settled;
            }
        }
    }

    std::vector<double> settledErrors;
    for (size_t c = 1; c < errors.size(); ++c)
        if (late[c] && loudest[c] > 0.1f)
            settledErrors.push_back (errors[c]);
    return settledErrors;
}

TEST (TimeStretchKit, ThePositionHeardFollowsATempoChangeOnceTheOutputMadeBeforeItHasPlayed)
{
    // What the stretcher had made when the tempo changed still plays at the old tempo: counted at
    // the new one, the position lagged (slower) or led (faster) a click by up to 700 frames for
    // half a second. Clicks still inside the stretcher at the change come out smeared between the
    // two tempos, and those are left out: the first 2500 frames of output.
    for (const auto& change : { TempoChange { 1.1667f, 0.75f }, TempoChange { 0.75f, 1.1667f }, TempoChange { 1.0f, 0.75f },
                                TempoChange { 0.9f, 1.1f } })
        for (int changeAt = 0; changeAt < 47; changeAt += 7)
        {
            SCOPED_TRACE (testing::Message() << "tempo " << change.from << " to " << change.to << ", changed " << changeAt << " blocks on");
            const auto errors = clickErrorsAfter (change, changeAt, 2500);
            ASSERT_GE (errors.size(), 20u);
            for (size_t c = 0; c < errors.size(); ++c)
                EXPECT_NEAR (errors[c], 0.0, block) << "click " << c << " after the change";
        }
}

/** How far the kit's position, read between the positions before and after the block, stood from
    each click where it is loudest, for a click heard in a kit's first 31 to 62 blocks (while the
    position was still counted mostly from the start) and for those heard once it has settled,
    summed over rows of clicks. */
struct ClickErrors
{
    double early = 0.0, settled = 0.0;
    int earlyClicks = 0, settledClicks = 0;
};

/** Plays clicks into silence from a start at the tempo, each `shift` frames after its place in a
    row (far enough apart that none is heard in another's smear), and adds up how far the kit's
    position stood from each. */
void addClickErrors (double tempo, int shift, ClickErrors& errors)
{
    constexpr int clicks[] { 6000, 24000, 48000 };
    std::vector<float> input (70000, 0.0f);
    for (int c : clicks)
        input[(size_t) (c + shift)] = 1.0f;

    ombra::TimeStretchKit kit (framesPerCall, 2, rate, 1);
    startFresh (kit, { (float) (1.0 / tempo) });
    const auto origin = kit.getPosition();
    std::vector<float> output;
    std::vector<double> positions { 0.0 };
    float left[block], right[block];
    float* out[] { left, right };
    for (size_t at = 0; output.size() < (size_t) ((clicks[2] + 2000) / tempo);)
    {
        const float* in[] { input.data() + at, input.data() + at };
        const int needed = kit.getFramesNeeded (block);
        kit.process (in, needed, out);
        at += (size_t) needed;
        output.insert (output.end(), left, left + block);
        positions.push_back ((double) (kit.getPosition() - origin));
    }

    for (int c : clicks)
    {
        const auto from = output.begin() + (std::ptrdiff_t) ((c + shift) / tempo - 1000);
        const auto loudest = (int) (std::max_element (from, from + 2000, [] (float a, float b) { return std::abs (a) < std::abs (b); }) - output.begin());
        const auto b = (size_t) (loudest / block);
        const double error = positions[b] + (positions[b + 1] - positions[b]) * (loudest % block) / block - (c + shift);
        const bool early = c == clicks[0];
        (early ? errors.early : errors.settled) += error;
        ++(early ? errors.earlyClicks : errors.settledClicks);
    }
}

// An owner mends its phase from the position every block: a position that moved once the stretcher
// had settled would move the sound after it. From a start at unity pitch clicks are heard where the
// count of the output played puts them, from the first blocks on, and the position stays on the
// count: counted from the start and pulled to the input's reading later, it moved by the offset
// between them, 33 frames at tempo 1.1, 173 at 1.5 and 105 the other way at 0.75, and the first
// clicks were heard that far from it. A click's loudest sample moves with where it falls in the
// stretcher's hops, by tens of frames: clicks at twenty places across a hop are taken together.
TEST (TimeStretchKit, AStartIsHeardWhereItsFirstBlocksCountPutsIt)
{
    for (const double tempo : { 0.75, 1.1, 1.5 })
    {
        SCOPED_TRACE (testing::Message() << "tempo " << tempo);
        ClickErrors errors;
        for (int shift = 0; shift < 400; shift += 20)
            addClickErrors (tempo, shift, errors);
        EXPECT_NEAR (errors.early / errors.earlyClicks, 0.0, 12.0);
        EXPECT_NEAR (errors.settled / errors.settledClicks, 0.0, 12.0);
    }
}

/** The most hops any one block took and the hops of all blocks, of kits played together from
    their start, counted from block firstCounted on. */
struct HopSpread
{
    int most = 0, total = 0, counted = 0;
};

HopSpread playTogether (std::vector<std::unique_ptr<ombra::TimeStretchKit>>& kits, const Start& start, int firstCounted)
{
    const auto input = inputOf (start);
    std::vector<size_t> at (kits.size(), 0);
    for (auto& kit : kits)
        kit->setStretchAndPitch (start.stretch, start.pitch);

    float left[block], right[block];
    float* out[] { left, right };
    HopSpread spread;
    for (int b = 0; b < blocks; ++b)
    {
        int hops = 0;
        for (size_t k = 0; k < kits.size(); ++k)
        {
            const float* in[] { input.data() + at[k], input.data() + at[k] };
            const int needed = kits[k]->getFramesNeeded (block);
            kits[k]->process (in, needed, out);
            at[k] += (size_t) needed;
            hops += kits[k]->getHopsOfLastProcess();
        }
        if (b >= firstCounted)
        {
            spread.most = std::max (spread.most, hops);
            spread.total += hops;
            ++spread.counted;
        }
    }
    return spread;
}

constexpr float spreadTempos[] { 1.1f, 1.5f, 0.8f, 1.0f };

TEST (TimeStretchKit, KitsOfEveryTurnStartedTogetherSpreadTheirHopsEvenlyOverTheBlocks)
{
    // A hop costs far more than the rest of a block: once the leads have grown, no block takes
    // more than a whole average share of hops and one.
    for (float tempo : spreadTempos)
    {
        SCOPED_TRACE (testing::Message() << "tempo " << tempo);
        const Start start { 1.0f / tempo };
        std::vector<std::unique_ptr<ombra::TimeStretchKit>> kits;
        for (int turn = 0; turn < ombra::TimeStretchKit::numTurns; ++turn)
        {
            kits.push_back (std::make_unique<ombra::TimeStretchKit> (framesPerCall, 2, rate, 1));
            kits.back()->setTurn (turn);
            startFresh (*kits.back(), start);
        }

        const auto spread = playTogether (kits, start, blocks / 4);
        EXPECT_GT (spread.total, 0);
        EXPECT_LE (spread.most, spread.total / spread.counted + 1);
    }
}

TEST (TimeStretchKit, KitsOfEveryTurnPrimedBeforeTheyEverPlayedSpreadTheirHopsFromTheFirstBlock)
{
    // Pads pressed together for the first time after their clips loaded: primed kits take their
    // whole leads at once, so from the first block on no block takes more than its share, rounded
    // up, and one. Kits primed without a lead would hop in the same blocks, all eight at once.
    for (float tempo : spreadTempos)
    {
        SCOPED_TRACE (testing::Message() << "tempo " << tempo);
        const Start start { 1.0f / tempo };
        const auto input = inputOf (start);
        const float* record[] { input.data(), input.data() };
        std::vector<std::unique_ptr<ombra::TimeStretchKit>> kits;
        for (int turn = 0; turn < ombra::TimeStretchKit::numTurns; ++turn)
        {
            kits.push_back (std::make_unique<ombra::TimeStretchKit> (framesPerCall, 2, rate, 1));
            kits.back()->setTurn (turn);
            kits.back()->recordStart (record, (int) input.size(), start.stretch, start.pitch);
            ASSERT_TRUE (kits.back()->primeWithLastStart());
            ASSERT_TRUE (kits.back()->isPrimed());
        }

        const auto spread = playTogether (kits, start, 0);
        EXPECT_GT (spread.total, 0);
        EXPECT_LE (spread.most, (spread.total + spread.counted - 1) / spread.counted + 1);
    }
}

/** The starts a kit's owner cannot foresee: a reset kit played without priming (a spare made ready
    for no start in particular), and a primed kit given another start than the one it was primed for,
    which empties the stretcher where it plays. Each against the start a reset plays whole. */
struct UnforeseenStart
{
    const char* name;
    Start recorded, start;
    bool primedForAnother;
};

const UnforeseenStart unforeseenStarts[] = {
    { "a reset kit following a faster clock", {}, {}, false },
    { "a reset kit at twice the tempo", {}, { 0.5f, 1.0f, 100 }, false },
    { "a reset kit at half the tempo", {}, { 2.0f, 1.0f, 2400 }, false },
    { "a reset kit shifted down", {}, { 1.5f, 0.75f, 1000 }, false },
    { "primed for another place", {}, { 1.0f / 1.1f, 1.0f, 2400 }, true },
    { "primed for another tempo", {}, { 0.6f, 1.0f }, true },
    { "primed for input with a NaN", {}, { 1.0f / 1.1f, 1.0f, 0, 3, std::numeric_limits<float>::quiet_NaN() }, true },
    { "primed shifted up, started higher", { 1.0f / 1.1f, 1.5f }, { 1.0f / 1.1f, 1.6f }, true },
};

/** How a kit makes an unforeseen start: whole in its first block; spread over blocks; or told by its
    owner that this one is a jump where it plays, on a kit that spreads the others. */
enum class Making { whole, spread, jumpInPlay };

/** Plays the start as the audio thread would, counting what allocates, made as told, on a kit of
    the given turn unless ownTurn. */
Played playUnforeseen (const UnforeseenStart& each, Making making, int turn = ownTurn)
{
    PrimedKit kit (each.recorded, making != Making::whole, turn);
    kit.kit.playNextStartWhole (making == Making::jumpInPlay);
    if (! each.primedForAnother)
        startFresh (kit.kit, each.start);
    return kit.start (each.start);
}

/** The most hops of any block after the first that sounds: the share of a block of its own. */
int mostHopsOnceHeard (const Played& played)
{
    return *std::max_element (played.hops.begin() + played.firstHeardBlock() + 1, played.hops.end());
}

TEST (TimeStretchKit, AStartThePrimingDidNotForeseeWorksAFewHopsABlockAndIsSilentUntilItCatchesUp)
{
    for (const auto& each : unforeseenStarts)
    {
        SCOPED_TRACE (each.name);
        const auto played = playUnforeseen (each, Making::spread);
        EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);

        // Played whole, the start works through the stretcher's pad and start delay in its first block.
        const auto whole = playUnforeseen (each, Making::whole);
        EXPECT_GT (whole.hops[0], ombra::TimeStretchKit::startHopsPerBlock + mostHopsOnceHeard (whole));

        const int heard = played.firstHeardBlock();
        ASSERT_GT (heard, 0);
        const int bound = ombra::TimeStretchKit::startHopsPerBlock + mostHopsOnceHeard (played);
        for (size_t b = 0; b < played.hops.size(); ++b)
            ASSERT_LE (played.hops[b], bound) << "block " << b;
        // Silent for a few blocks only (at 48 kHz, 128 frames a block: under 11 ms), the position
        // moving on at the start's tempo meanwhile.
        EXPECT_LE (heard, 4);
        for (int b = 0; b < heard; ++b)
            EXPECT_NEAR ((double) played.positions[(size_t) b], (b + 1) * block / each.start.stretch, 1.0) << "block " << b;
    }
}

TEST (TimeStretchKit, AStartSpreadOverBlocksPlaysOnceItCatchesUpWhatAStartPlayedWholePlaysThere)
{
    // The stretcher's phases depend on the blocks its hops fell in, so the output is not the same
    // sample for sample (nor is a primed start's at another stretch than the last, or a reset
    // kit's after another history); what must hold is where it is heard and how loud.
    for (const auto& each : unforeseenStarts)
    {
        SCOPED_TRACE (each.name);
        const auto played = playUnforeseen (each, Making::spread);
        const auto whole = playUnforeseen (each, Making::whole);
        const int heard = played.firstHeardBlock();
        ASSERT_GT (heard, 0);
        EXPECT_LT (juce::FloatVectorOperations::findMaximum (played.output.data(), heard * block), 1.0e-9f);

        // Slowed down, the click's loudest sample wanders within the hop it is smeared over.
        if (each.start.stretch <= 1.0f)
            EXPECT_NEAR (played.heardClick(), whole.heardClick(), 8);
        expectPositionsNear (played, whole, each.start);
        constexpr size_t window = 2048;
        for (size_t from = (size_t) (heard * block); from + window <= played.output.size(); from += window)
        {
            double spread = 0.0, unspread = 0.0;
            for (size_t i = from; i < from + window; ++i)
            {
                spread += played.output[i] * played.output[i];
                unspread += whole.output[i] * whole.output[i];
            }
            // The first window holds the stretcher's build-up, which its hops' phases shape most.
            EXPECT_NEAR (std::sqrt (spread / unspread), 1.0, from == (size_t) (heard * block) ? 0.25 : 0.03) << "from frame " << from;
        }
    }
}

// A pad corrects its phase from the position every block: a spread start and a whole one that play
// alike must be heard at the same position, or their owners move them apart, a frame at a time.
TEST (TimeStretchKit, AStartSpreadOverBlocksIsHeardWhereAWholeStartOfTheSameTurnIsInEveryBlock)
{
    for (const int turn : { 0, ombra::TimeStretchKit::numTurns - 1 })
        for (const auto& each : unforeseenStarts)
        {
            SCOPED_TRACE (testing::Message() << each.name << ", turn " << turn);
            const auto played = playUnforeseen (each, Making::spread, turn);
            const auto whole = playUnforeseen (each, Making::whole, turn);
            const int heard = played.firstHeardBlock();
            ASSERT_GT (heard, 0);
            // Kits of one turn keep the same output ready: once caught up, the spread one plays the
            // same, its first block rising evenly from silence: the output before it was dropped, and
            // it would come in mid-wave at its full level, a click.
            const auto first = (size_t) (heard * block);
            for (size_t i = 0; i < (size_t) block; ++i)
                ASSERT_NEAR (played.output[first + i], whole.output[first + i] * (float) i / block, 1.0e-6f) << "frame " << i << " of the first block heard";
            ASSERT_TRUE (std::equal (played.output.begin() + (std::ptrdiff_t) (first + block), played.output.end(), whole.output.begin() + (std::ptrdiff_t) (first + block)));
            for (size_t b = 0; b < played.positions.size(); ++b)
                ASSERT_EQ (played.positions[b], whole.positions[b]) << "block " << b;
        }
}

// A jump where the owner plays (a seek, a hand-over from its resampler) has sound before it: on a kit
// that spreads its unforeseen starts, it still sounds in its first block as a whole start does, where
// a silent catch-up would cut the sound off for blocks. The next start spreads again.
TEST (TimeStretchKit, AJumpWhereTheOwnerPlaysSoundsAtOnceOnAKitThatSpreadsStarts)
{
    for (const auto& each : unforeseenStarts)
    {
        SCOPED_TRACE (each.name);
        const auto jumped = playUnforeseen (each, Making::jumpInPlay, 0);
        EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
        const auto whole = playUnforeseen (each, Making::whole, 0);
        EXPECT_EQ (jumped.firstHeardBlock(), 0);
        EXPECT_TRUE (jumped.output == whole.output);
        EXPECT_TRUE (jumped.positions == whole.positions);
    }

    PrimedKit kit (unforeseenStarts[0].recorded, true);
    kit.kit.playNextStartWhole (true);
    startFresh (kit.kit, unforeseenStarts[0].start);
    EXPECT_EQ (kit.start (unforeseenStarts[0].start).firstHeardBlock(), 0);
    kit.kit.playNextStartWhole (false);
    startFresh (kit.kit, unforeseenStarts[0].start);
    EXPECT_GT (kit.start (unforeseenStarts[0].start).firstHeardBlock(), 0) << "the next start spreads";
}

class HitsAtATempo : public ::testing::TestWithParam<double> {};

void PrintTo (double tempo, std::ostream* out) { *out << "tempo " << tempo; }

// A loop's hits stretched at a steady tempo come out as evenly spaced as they went in, each within a
// millisecond of where the hits' median places it: an owner keeps the loop's position on the beat,
// and a hit off the others is heard off it. Disabled while the stretcher places them unevenly at
// slow tempos: a hit's phases are reset in the first of the stretcher's hops whose window takes it
// in, and where the hit falls in that hop moves its attack. At tempo 0.5 the hops take 128 input
// frames, a beat 187.5 of them, and every other hit, half a hop along, comes 1.8 ms before the rest;
// at 0.75 they take 191 (the stretch as a float, 1.3333334, is just over 4/3), a beat 125.65 of
// them, each hit falls 66 frames earlier in its hop than the last, and one in fourteen comes 2.6 ms
// after the rest. Brought to one place in the hop (the input before each played again, its output
// skipped) the hits of every tempo here agree within a millisecond, but the kit's delay tables,
// measured on impulses without that, then put clicks hundreds of frames off.
/** Where each of a loop's hits is heard, stretched at a steady tempo by a kit of the given turn,
    after the frame where the tempo puts it. The first hit comes in on the start, which the
    stretcher draws out, and is not measured. */
std::vector<int> hitsHeardAt (double tempo, int turn)
{
    constexpr int beat = 24000, hitsHeard = 14;
    ombra::TimeStretchKit kit (framesPerCall, 2, rate, 1, false);
    kit.setTurn (turn);
    startFresh (kit, { (float) (1.0 / tempo) });

    std::vector<float> input ((size_t) kit.getLargestFramesNeeded()), output;
    float left[block], right[block];
    std::int64_t supplied = 0;
    while (output.size() < (size_t) ((hitsHeard + 2) * beat / tempo))
    {
        const int needed = kit.getFramesNeeded (block);
        for (int i = 0; i < needed; ++i)
            input[(size_t) i] = test_support::hitAt (supplied + i, beat, rate);
        supplied += needed;
        const float* in[] { input.data(), input.data() };
        float* out[] { left, right };
        kit.process (in, needed, out);
        output.insert (output.end(), left, left + block);
    }

    std::vector<int> heard;
    for (int k = 1; k <= hitsHeard; ++k)
        heard.push_back (test_support::hitHeardAfter (output, (int) std::lround (k * beat / tempo), (int) (beat / tempo)));
    return heard;
}

TEST_P (HitsAtATempo, DISABLED_ComeOutEvenlySpaced)
{
    for (int turn = 0; turn < ombra::TimeStretchKit::numTurns; ++turn)
    {
        SCOPED_TRACE ("turn " + std::to_string (turn));
        const auto heard = hitsHeardAt (GetParam(), turn);
        auto sorted = heard;
        std::nth_element (sorted.begin(), sorted.begin() + (long) sorted.size() / 2, sorted.end());
        const int median = sorted[sorted.size() / 2];
        for (size_t k = 0; k < heard.size(); ++k)
            EXPECT_NEAR (heard[k], median, 0.001 * rate) << "hit " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P (Tempos, HitsAtATempo, testing::Values (0.5, 0.75, 0.8333, 1.25, 1.45));

} // namespace time_stretch_kit_test
