/*
 * Checks at which sample a quantized action fires. The tests advance a BeatClock block by block
 * and let the action look at the clock after each advance; a target turns the offset it is handed
 * into an absolute sample number. Besides exact hits, they cover a point that has only just
 * passed, waiting for the next point, and a clock that was not started.
 */
#include "engine/tempo/BeatClock.h"
#include "ombra/QuantizedAction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{

struct SampleTarget : ombra::QuantizedActionTarget
{
    // A firedAt of -1 means not fired yet. The action fires inside processBlock, so blockStart
    // must be set before that call.
    std::int64_t blockStart = 0, firedAt = -1;
    bool executeQuantizedAction (int offset) override
    {
        firedAt = blockStart + offset;
        return true;
    }
};

struct TimingCase
{
    double rate, bpm;
    int blockSize, index;
};

class QuantizedActionTiming : public testing::TestWithParam<TimingCase> {};

/** Runs the clock block by block like the session does (advance, then the action decides), and
    schedules between two blocks a third of a period after point 3. The action must fire at the
    first sample at or after point 4. */
TEST_P (QuantizedActionTiming, FiresAtTheExactSampleOfThePoint)
{
    const auto& c = GetParam();
    marlowfen_engine::BeatClock clock;
    clock.setSampleRate (c.rate);
    clock.setBpm (c.bpm);
    clock.start (0.0);

    SampleTarget target;
    ombra::QuantizedAction action (target);
    const auto periodMs = clocks::BeatClock::getQuantizeLength (c.index) * 60000.0 / c.bpm;
    const auto samplesAt = [&] (double ms) { return ms * c.rate / 1000.0; };
    // A third of a period is late enough that point 3 no longer counts as just passed. The
    // shortest period here, an eighth of a beat at 174 BPM, is 43.1 ms; a third of it is 14.4 ms,
    // beyond the ten milliseconds tested below.
    const auto scheduleSample = (std::int64_t) samplesAt (periodMs * (3.0 + 1.0 / 3.0));
    // The 1e-9 keeps rounding error from pushing a point that lies on a whole sample up to the
    // next one. In the first case four periods of 500 ms at 44100 give 88200, which is offset 0 of
    // block 200.
    const auto expected = (std::int64_t) std::ceil (samplesAt (periodMs * 4.0) - 1e-9);

    bool scheduled = false;
    // The limit of four extra blocks ends the loop when the action does not fire, so the test
    // fails instead of hanging.
    for (std::int64_t start = 0; start < expected + 4 * c.blockSize && target.firedAt < 0; start += c.blockSize)
    {
        if (! scheduled && start >= scheduleSample)
            scheduled = action.schedule (c.index, 0.0, false);
        target.blockStart = start;
        clock.advance (c.blockSize);
        action.processBlock (clock, c.blockSize, c.rate);
    }

    ASSERT_TRUE (scheduled);
    EXPECT_EQ (target.firedAt, expected);
    EXPECT_FALSE (action.isPending());
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, QuantizedActionTiming, testing::Values (
    TimingCase { 44100, 120, 441, 3 },    // beats fall on block edges (22050 = 50 x 441)
    TimingCase { 44100, 120, 256, 3 },
    TimingCase { 44100, 120, 64, 0 },     // eighths fall between samples (2756.25)
    TimingCase { 44100, 97.3, 512, 2 },
    TimingCase { 48000, 120, 256, 3 },
    TimingCase { 48000, 120, 240, 3 },    // on block edges
    TimingCase { 48000, 120, 1000, 5 },   // on block edges
    TimingCase { 48000, 90, 128, 1 },
    TimingCase { 48000, 174, 333, 0 },
    TimingCase { 96000, 120, 512, 3 },
    TimingCase { 96000, 120, 480, 4 },    // on block edges
    TimingCase { 96000, 133.7, 1024, 3 }));

TEST (QuantizedActionTiming, APointThatPassedLessThanTenMillisecondsAgoFiresAtTheBlockStart)
{
    marlowfen_engine::BeatClock clock;
    clock.setSampleRate (48000);
    clock.start (0.0);
    for (int i = 0; i < 94; ++i)
        clock.advance (256);   // 24064 samples: 64 past beat 1 (1.33 ms)

    SampleTarget target;
    ombra::QuantizedAction action (target);
    action.schedule (3, 0.0, false);
    target.blockStart = 24064;
    clock.advance (256);
    EXPECT_EQ (action.processBlock (clock, 256, 48000), 0);
    EXPECT_EQ (target.firedAt, 24064);
}

TEST (QuantizedActionTiming, WaitingForTheNextPointNeverFiresLate)
{
    marlowfen_engine::BeatClock clock;
    clock.setSampleRate (48000);
    clock.start (0.0);
    for (int i = 0; i < 94; ++i)
        clock.advance (256);

    SampleTarget target;
    ombra::QuantizedAction action (target);
    // The last argument makes the action skip the beat that passed 64 samples ago. The next one is
    // sample 48000, which lies in the block starting at 47872, at offset 128.
    action.schedule (3, 0.0, true);
    std::int64_t start = 24064;
    while (target.firedAt < 0 && start < 100000)
    {
        target.blockStart = start;
        clock.advance (256);
        action.processBlock (clock, 256, 48000);
        start += 256;
    }
    EXPECT_EQ (target.firedAt, 48000);
}

TEST (QuantizedActionTiming, AStoppedClockFiresAtOnce)
{
    marlowfen_engine::BeatClock clock;
    SampleTarget target;
    ombra::QuantizedAction action (target);
    action.schedule (5, 0.0, true);
    // The clock was not started, so there is no point to wait for, and the request to wait does
    // not hold the action back.
    EXPECT_EQ (action.processBlock (clock, 256, 48000), 0);
    EXPECT_EQ (target.firedAt, 0);
}

} // namespace
