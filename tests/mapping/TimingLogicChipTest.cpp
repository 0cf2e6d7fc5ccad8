/*
 * Checks logic, counting and difference chips through step tables, and the metronome and countdown
 * chips through a clock the test moves by hand. The hand timer is given to the chip, which owns
 * it, while the test keeps a raw pointer to move time and look at the armed period. A listener on
 * the trigger output records the clock at each tick, so exact times can be compared. The last test
 * uses a chip's own timer and runs the message loop instead.
 */
#include "mapping/chips/Countdown.h"
#include "mapping/chips/Differentiation.h"
#include "mapping/chips/IntegerAccumulatorGate.h"
#include "mapping/chips/LogicGate.h"
#include "mapping/chips/LogicSwitch.h"
#include "mapping/chips/LogicToTrigger.h"
#include "mapping/chips/Metronom.h"
#include "tests/mapping/ChipSequence.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace timing_logic_chip_test
{

using namespace mapping;
using mapping_test::make;

TEST (TimingLogicChipTest, LogicCountingAndDifferentiatingChipsFollowTheirInputSequences)
{
    // The accumulator adds inputs until the total's size reaches the gate, then emits flushValue,
    // negated unless the total is positive: 1+1+1+1 meets 4 and gives 1, -5 gives -1. Negating the
    // lowest int saturates to 2147483647. With gate 0, an input of 0 already emits -1. Plain
    // differences saturate too. Wrapping ones take the short way round: 125 to 2 is -123+128=5, 5
    // to 120 is 115-128=-13, and for fourteen bits 16380 to 3 is -16377+16384=7. The first value
    // comes out unchanged.
    mapping_test::runSequences ({
        { "and", make<LogicAnd>(), { { "input1", "on", { "output=off" } }, { "input2", "on", { "output=on" } }, { "input1", "off", { "output=off" } } } },
        { "or", make<LogicOr>(), { { "input1", "on", { "output=on" } }, { "input1", "off", { "output=off" } } } },
        { "xor", make<LogicXor>(), { { "input1", "on", { "output=on" } }, { "input2", "on", { "output=off" } } } },
        { "invert", make<LogicInvert>(), { { "input", "off", { "output=on" } }, { "on", "off", { "output=off" } }, { "input", "on", { "output=on" } } } },
        { "filter passes what equals on", make<LogicFilter>(),
          { { "input", "on", { "output=on" } }, { "input", "off", {} }, { "on", "off", { "output=off" } }, { "input", "on", {} } } },
        { "to trigger", make<LogicToTrigger>(), { { "input", "on", { "output=" } }, { "input", "on", { "output=" } } } },
        { "on edges", make<LogicOn>(),
          { { "input", "on", { "output=" } }, { "input", "on", {} }, { "input", "off", {} }, { "input", "on", { "output=" } } } },
        { "off edges", make<LogicOff>(),
          { { "input", "on", {} }, { "input", "on", {} }, { "input", "off", { "output=" } }, { "input", "on", {} } } },
        { "accumulator", make<IntegerAccumulatorGate>(),
          { { "gateValue", "4", {} }, { "incoming", "1", {} }, { "incoming", "1", {} }, { "incoming", "1", {} },
            { "incoming", "1", { "outgoing=1" } }, { "incoming", "-5", { "outgoing=-1" } }, { "flushValue", "-2147483648", {} },
            { "incoming", "2147483647", { "outgoing=-2147483648" } }, { "incoming", "-2147483648", { "outgoing=2147483647" } } } },
        { "accumulator with no gate", make<IntegerAccumulatorGate>(),
          { { "gateValue", "0", {} }, { "incoming", "0", { "outgoing=-1" } }, { "incoming", "3", { "outgoing=1" } } } },
        { "differences", make<IntegerDifferenciation>(),
          { { "input", "5", { "output=5" } }, { "input", "2", { "output=-3" } }, { "input", "-2147483648", { "output=-2147483648" } },
            { "input", "2147483647", { "output=2147483647" } } } },
        { "wrapping upwards", make<MidiValueWrappingDifferenciation>(),
          { { "input", "120", { "output=120" } }, { "input", "125", { "output=5" } }, { "input", "2", { "output=5" } } } },
        { "wrapping downwards", make<MidiValueWrappingDifferenciation>(),
          { { "input", "10", { "output=10" } }, { "input", "5", { "output=-5" } }, { "input", "120", { "output=-13" } } } },
        { "wrapping below zero", make<MidiValueWrappingDifferenciation>(),
          { { "input", "5", { "output=5" } }, { "input", "0", { "output=-5" } }, { "input", "127", { "output=-1" } } } },
        { "fourteen bits", make<HiResMidiValueWrappingDifferenciation>(),
          { { "input", "16370", { "output=16370" } }, { "input", "16380", { "output=10" } }, { "input", "3", { "output=7" } } } },
    });
}

/** A timer the test runs by hand: it keeps the period asked for, and `advance` moves the clock and
    calls back when the period has passed, as often as the time allows. */
class HandTimer : public ChipTimer
{
public:
    // Restarting counts the new period from the present clock time, dropping whatever was left of
    // the old one.
    void start (int periodMs) override { period = periodMs; startedAt = now; running = true; }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    double nowMs() const override { return now; }

    void advance (double milliseconds)
    {
        const auto end = now + milliseconds;

        // The condition is read afresh after each callback, since the chip may stop the timer or
        // re-arm it with another period. A period due exactly at the end still fires. The loop
        // ends because the callback stops the timer or the next due time passes the end, so a
        // running period must be above zero.
        while (running && startedAt + period <= end)
        {
            now = startedAt + period;
            // The next period is set to begin before the callback, so that a start() made inside
            // it has the last word.
            startedAt = now;
            expire();
        }

        now = end;
    }

    /** Calls back now, as a coarse system timer may before the period has passed. */
    void fireEarly() { expire(); }

    double now = 1000.0;
    double startedAt = 0.0;
    int period = 0;
    bool running = false;
};

/** Notes the clock time of every store into a trigger output. */
struct Ticks : ChipPinListener
{
    // The pin and the timer belong to the chip, so a Ticks object must be declared after the chip
    // reference and thus be destroyed before it.
    Ticks (ChipPin* watched, const HandTimer& clock) : pin (watched), timer (clock) { pin->addListener (this); }
    ~Ticks() { pin->removeListener (this); }
    // The time is noted before onTick runs, so a tick whose handler stops the chip is still
    // counted.
    void pinChanged (ChipPin*) override { times.push_back (timer.now); if (onTick) onTick(); }

    ChipPin* pin;
    const HandTimer& timer;
    std::vector<double> times;
    std::function<void()> onTick;
};

TEST (TimingLogicChipTest, MetronomRepeatsFasterUntilStoppedOnAnInjectedClock)
{
    auto* timer = new HandTimer();
    // The chip takes ownership of the timer; the raw pointer stays usable for as long as the chip
    // lives.
    core::Ref<Metronom> chip (new Metronom (std::unique_ptr<ChipTimer> (timer)));
    Ticks ticks (chip->getOutput ("Trigger"), *timer);
    ASSERT_TRUE (chip->getInput ("Start Time")->setFromString ("1000", false));
    ASSERT_TRUE (chip->getInput ("Repeat Time")->setFromString ("10", false));   // silent: no echo yet

    juce::String echoed;
    chip->getOutput ("Repeat Time Out")->toString (echoed);
    EXPECT_EQ (echoed, "0");

    chip->getInput ("Start")->setFromString ({}, true);
    timer->advance (1020);
    // The clock begins at 1000, so the start time of 1000 gives the first tick at 2000. The
    // intervals then go 10, 5, 2, 1: each is halved in whole milliseconds and held at 1, so the
    // ticks keep coming every millisecond up to 2020.
    EXPECT_EQ (ticks.times, (std::vector<double> { 2000, 2010, 2015, 2017, 2018, 2019, 2020 }));

    chip->getInput ("Stop")->setFromString ({}, true);
    timer->advance (100);
    // Seven is the count from before the stop, so the further 100 ms added no tick.
    EXPECT_EQ (ticks.times.size(), 7u);

    // While idle a new repeat time is echoed at once and starts nothing.
    ASSERT_TRUE (chip->getInput ("Repeat Time")->setFromString ("20", true));
    chip->getOutput ("Repeat Time Out")->toString (echoed);
    EXPECT_EQ (echoed, "20");
    EXPECT_FALSE (timer->isRunning());
}

TEST (TimingLogicChipTest, MetronomSettingsNeverStormTheTimer)
{
    struct Case
    {
        const char* name;
        const char* repeat;
        const char* acceleration;
        const char* start;
        std::vector<double> expected;   // tick times within 60 ms of "Start"
    };

    // With a start time of 0 the repeat time also serves as the first interval, so 20 appears
    // twice before it is halved: 20, 20, 10, 5, 2, 1, 1, 1. Accelerations of 0 and below leave the
    // interval as it is. A negative repeat time still allows the tick due after the start time,
    // whereas a zero repeat time or a negative start time keeps the timer from starting.
    const Case cases[] = {
        { "no start time: the repeat time twice, then faster", "20", "1", "0", { 20, 40, 50, 55, 57, 58, 59, 60 } },
        { "no acceleration", "20", "0", "0", { 20, 40, 60 } },
        { "acceleration of -1 keeps the interval", "20", "-1", "0", { 20, 40, 60 } },
        { "acceleration below -1 keeps the interval", "25", "-7", "0", { 25, 50 } },
        { "a zero repeat time starts nothing", "0", "1", "5", {} },
        { "a negative repeat time stops after the first tick", "-5", "1", "10", { 10 } },
        { "a negative start time starts nothing", "10", "1", "-3", {} },
    };

    for (const auto& c : cases)
    {
        auto* timer = new HandTimer();
        core::Ref<Metronom> chip (new Metronom (std::unique_ptr<ChipTimer> (timer)));
        Ticks ticks (chip->getOutput ("Trigger"), *timer);
        // The settings are stored silently, so "Start" is the one input here that sets the chip
        // going.
        chip->getInput ("Repeat Time")->setFromString (c.repeat, false);
        chip->getInput ("Repeat Acceleration")->setFromString (c.acceleration, false);
        chip->getInput ("Start Time")->setFromString (c.start, false);
        chip->getInput ("Start")->setFromString ({}, true);
        timer->advance (60);

        std::vector<double> relative;
        for (auto t : ticks.times)
            relative.push_back (t - 1000.0);

        EXPECT_EQ (relative, c.expected) << c.name;
    }
}

TEST (TimingLogicChipTest, MetronomWaitsOutAnEarlyTimerAndAStopFromItsOwnTickEndsIt)
{
    auto* timer = new HandTimer();
    core::Ref<Metronom> chip (new Metronom (std::unique_ptr<ChipTimer> (timer)));
    Ticks ticks (chip->getOutput ("Trigger"), *timer);
    chip->getInput ("Repeat Time")->setFromString ("50", false);
    chip->getInput ("Start")->setFromString ({}, true);

    // The clock is moved directly, so no callback comes until fireEarly() makes one. At 30 of 50
    // ms the chip must wait for the remaining 20.
    timer->now += 30;
    timer->fireEarly();                 // 20 ms early: re-armed for the rest
    EXPECT_TRUE (ticks.times.empty());
    EXPECT_EQ (timer->period, 20);
    // This brings the clock to 49.5 ms after the start, half a millisecond short, which counts as
    // due. Re-arming for such a remainder would only delay the tick.
    timer->now += 19.5;
    timer->fireEarly();                 // within a millisecond: it ticks
    EXPECT_EQ (ticks.times.size(), 1u);

    // The next tick falls 50 ms later and stops the chip from inside its own callback. Without the
    // stop, shorter intervals would bring more ticks within the 100 ms, so a count of 2 shows that
    // the chip did not re-arm itself afterwards.
    ticks.onTick = [&] { chip->getInput ("Stop")->setFromString ({}, true); };
    timer->advance (100);
    EXPECT_EQ (ticks.times.size(), 2u);
    EXPECT_FALSE (timer->isRunning());
}

TEST (TimingLogicChipTest, CountdownFiresOnceAfterTheLastStart)
{
    auto* timer = new HandTimer();
    core::Ref<Countdown> chip (new Countdown (std::unique_ptr<ChipTimer> (timer)));
    Ticks ticks (chip->getOutput ("Trigger"), *timer);

    chip->getInput ("Start")->setFromString ({}, true);
    timer->advance (1500);
    chip->getInput ("Start")->setFromString ({}, true);
    timer->advance (5000);
    // The second start comes at 2500 and replaces the first, which would have fired at 3000. With
    // the default time-out of 2000 ms the one tick falls at 4500, and the clock running on to 7500
    // adds none.
    EXPECT_EQ (ticks.times, (std::vector<double> { 4500 }));

    for (auto timeOut : { "0", "-20" })
    {
        // The countdown above has finished, so the timer is idle here and a running one could come
        // only from this start.
        chip->getInput ("TimeOut")->setFromString (timeOut, false);
        chip->getInput ("Start")->setFromString ({}, true);
        EXPECT_FALSE (timer->isRunning()) << timeOut;
    }
}

TEST (TimingLogicChipTest, RealTimersTickOnTheMessageThread)
{
    // No timer is passed in, so the chip uses its default one, whose callbacks need the message
    // loop to run.
    core::Ref<Countdown> chip (new Countdown());
    int fired = 0;
    struct Counter : ChipPinListener
    {
        explicit Counter (int& n) : count (n) {}
        void pinChanged (ChipPin*) override { ++count; }
        int& count;
    } counter (fired);
    chip->getOutput ("Trigger")->addListener (&counter);
    chip->getInput ("TimeOut")->setFromString ("5", false);
    chip->getInput ("Start")->setFromString ({}, true);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return fired == 1; }));
    // The counter is a local destroyed before the chip, so it must be taken off the pin first.
    chip->getOutput ("Trigger")->removeListener (&counter);
}

} // namespace timing_logic_chip_test
