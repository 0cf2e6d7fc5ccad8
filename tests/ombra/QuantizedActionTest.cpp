/*
 * Drives a quantized action and its countdown with a hand-set clock and a target that counts its
 * calls, so no real time passes. An action is scheduled first, then checked against the clock. The
 * check either fires the target or leaves the action pending and loads the delay with the
 * milliseconds to the next point. The delay is also tested alone, where elapsed time is subtracted
 * until less than a sample remains.
 */
#include "ombra/QuantizedAction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Both distances ignore the quantize value and the lead they are given. The time since the last
// point is held as a positive number and returned negated, so 100 ms past a point reads as -100.
struct FakeClock : ombra::QuantizeClock
{
    bool running = true;
    double since = 100.0, next = 400.0;
    bool isRunning() const override { return running; }
    double getOffsetToPreviousPoint (int, double) const override { return -since; }
    double getTimeToNextPoint (int, double) const override { return next; }
};

struct CountingTarget : ombra::QuantizedActionTarget
{
    int fired = 0, lastOffset = -1;
    // The return value decides the action's fate: true completes it, false leaves it pending for
    // another try.
    bool done = true;
    bool executeQuantizedAction (int offset) override
    {
        ++fired;
        lastOffset = offset;
        return done;
    }
};

struct CheckCase
{
    const char* name;
    bool running, waitForNextPoint;
    double since, next;
    bool fires;
    double countdownMs;
};

class QuantizedActionCheck : public testing::TestWithParam<CheckCase> {};

TEST_P (QuantizedActionCheck, FiresOrCountsDownToTheNextPoint)
{
    const auto& c = GetParam();
    FakeClock clock;
    clock.running = c.running;
    clock.since = c.since;
    clock.next = c.next;
    CountingTarget target;
    ombra::QuantizedAction action (target);
    ombra::QuantizedActionDelay delay;
    // The countdown needs a rate, because its tolerance is one sample long.
    delay.setSampleRate (48000);

    action.schedule (3, 0.0, c.waitForNextPoint);
    action.check (clock, delay);

    EXPECT_EQ (target.fired, c.fires ? 1 : 0) << c.name;
    EXPECT_EQ (action.isPending(), ! c.fires) << c.name;
    EXPECT_EQ (delay.getRemainingMs(), c.countdownMs) << c.name;
}

// Without waiting, an action less than 10 ms late still fires: 9.9 does, while 10.0 counts down
// the 490 ms to the next point. With waiting set, even standing exactly on the point does not fire
// in the check; the action stays pending with a countdown of 0. A stopped clock fires at once,
// however old the last point is.
INSTANTIATE_TEST_SUITE_P (Cases, QuantizedActionCheck, testing::Values (
    CheckCase { "stopped clock", false, false, 500.0, 0.0, true, 0.0 },
    CheckCase { "9.9 ms late", true, false, 9.9, 490.1, true, 0.0 },
    CheckCase { "10 ms late", true, false, 10.0, 490.0, false, 490.0 },
    CheckCase { "exactly on the point", true, false, 0.0, 0.0, true, 0.0 },
    CheckCase { "waiting, exactly on the point", true, true, 0.0, 0.0, false, 0.0 },
    CheckCase { "waiting, just past", true, true, 1.0, 499.0, false, 499.0 }));

TEST (QuantizedAction, NothingPendingLeavesTheCountdownAlone)
{
    FakeClock clock;
    CountingTarget target;
    ombra::QuantizedAction action (target);
    ombra::QuantizedActionDelay delay;
    delay.start (123.0);
    action.check (clock, delay);
    EXPECT_EQ (delay.getRemainingMs(), 123.0);
    // With nothing pending there is no firing position in the block, which is reported as -1.
    EXPECT_EQ (action.processBlock (clock, 256, 48000.0), -1);
    EXPECT_EQ (target.fired, 0);
}

TEST (QuantizedAction, SchedulingReportsOnlyRealChangesAndIgnoresNaNLeads)
{
    CountingTarget target;
    ombra::QuantizedAction action (target);
    EXPECT_TRUE (action.schedule (3, 5.0, false));
    EXPECT_FALSE (action.schedule (3, 5.0, false));
    EXPECT_TRUE (action.schedule (4, 5.0, false));
    // A NaN lead is stored as 0. That still counts as a change here, because the lead was 5.0
    // before.
    EXPECT_TRUE (action.schedule (4, std::nan (""), false));
    EXPECT_EQ (action.getLead(), 0.0);
    // Quantize and lead stay the same; the wait flag alone makes this a change.
    EXPECT_TRUE (action.schedule (4, 0.0, true));
}

TEST (QuantizedAction, ATargetThatIsNotDoneKeepsTheActionPending)
{
    FakeClock clock;
    clock.running = false;
    CountingTarget target;
    target.done = false;
    ombra::QuantizedAction action (target);
    ombra::QuantizedActionDelay delay;
    action.schedule (3, 0.0, false);

    // The stopped clock makes each check fire at once, so the two checks show that an unfinished
    // target is called again.
    action.check (clock, delay);
    action.check (clock, delay);
    EXPECT_EQ (target.fired, 2);
    EXPECT_TRUE (action.isPending());
}

TEST (QuantizedAction, ExchangeSwapsThePendingValuesNotTheTargets)
{
    CountingTarget a, b;
    ombra::QuantizedAction first (a), second (b);
    first.schedule (2, 7.0, true);
    // The second action takes over quantize 2 and lead 7.0, and the first receives the second's
    // empty state. Each keeps the target it was built with, so the firing below reaches b and not
    // a.
    first.exchange (second);
    EXPECT_FALSE (first.isPending());
    EXPECT_EQ (second.getQuantize(), 2);
    EXPECT_EQ (second.getLead(), 7.0);

    second.fire (17);
    EXPECT_EQ (b.lastOffset, 17);
    EXPECT_EQ (a.fired, 0);
}

TEST (QuantizedActionDelay, RunsOutWithinOneSample)
{
    ombra::QuantizedActionDelay delay;
    delay.setSampleRate (48000);
    delay.start (5.0);

    // One sample at 48000 Hz lasts about 0.0208 ms. After 4.9 ms the remaining 0.1 ms is longer
    // than that, so the delay keeps running.
    double elapsed = 4.9;
    EXPECT_FALSE (delay.countDown (elapsed));
    EXPECT_NEAR (delay.getRemainingMs(), 0.1, 1e-12);

    delay.start (5.0);
    // Now 0.01 ms remains, less than one sample, so the delay counts as run out. The elapsed value
    // is left at 4.99.
    elapsed = 4.99;
    EXPECT_TRUE (delay.countDown (elapsed));
    EXPECT_EQ (elapsed, 4.99);
    EXPECT_FALSE (delay.isPending());

    // A delay that has already run out does not report its end a second time.
    elapsed = 1.0;
    EXPECT_FALSE (delay.countDown (elapsed));
}

TEST (QuantizedActionDelay, AHostileRateLeavesNoSampleTolerance)
{
    ombra::QuantizedActionDelay delay;
    delay.setSampleRate (std::nan (""));
    delay.start (5.0);
    // The remaining 0.001 ms would fall within one sample at 48000 Hz. With a NaN rate there is no
    // tolerance, so the delay is still running.
    double elapsed = 4.999;
    EXPECT_FALSE (delay.countDown (elapsed));
}

} // namespace
