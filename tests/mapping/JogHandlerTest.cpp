/*
 * Checks the jog wheel chips, which turn controller messages into position, velocity and touch
 * state, in three variants: by absolute wheel position, by relative ticks and by speed. The tests
 * either call a chip's conversion method directly or set its input pins by name and read the
 * outputs straight afterwards, with Commits counting how often the chip publishes a result. A
 * touch has to start before wheel messages count as movement, unless pitch bend without touch is
 * on. State builds up in a chip from one message to the next, so the order of the calls within a
 * test matters.
 */
#include "mapping/ChipPinListener.h"
#include "mapping/midi/JogHandlerPosition.h"
#include "mapping/midi/JogHandlerSpeed.h"
#include "mapping/midi/JogHandlerTick.h"

#include "base/core/Ref.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <limits>

namespace jog_handler_test
{

using juce::MidiMessage;
using midi::MidiEvent;

// Stamps are given in seconds while the chips' pins speak in milliseconds: 0.105 here is read back
// as 105 on "TimeStamp".
MidiEvent controller (int value, double seconds, int number = 16)
{
    auto message = MidiMessage::controllerEvent (1, number, value);
    message.setTimeStamp (seconds);
    return MidiEvent (message);
}

// The cast is unchecked, so the name must be that of a MIDI event input.
void store (mapping::Chip& chip, const char* pin, const MidiEvent& event)
{
    static_cast<midi::MidiEventPin*> (chip.getInput (pin))->set (event);
}

void set (mapping::Chip& chip, const char* pin, const juce::String& text)
{
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE (chip.getInput (pin)->setFromString (text, true)) << pin << " " << text;
}

double number (const mapping::Chip& chip, const char* pin) { return static_cast<mapping::DoublePin*> (chip.getOutput (pin))->get(); }
bool logic (const mapping::Chip& chip, const char* pin)    { return static_cast<mapping::LogicPin*> (chip.getOutput (pin))->get(); }

/** Counts the commits of a chip. */
struct Commits : mapping::ChipPinListener
{
    // Counts each change notice of "Commit", whatever the pin's value. Declare it after the chip's
    // reference, so that it is destroyed first and can still remove itself from the pin.
    explicit Commits (mapping::Chip& chip) : pin (chip.getOutput ("Commit")) { pin->addListener (this); }
    ~Commits() { pin->removeListener (this); }
    void pinChanged (mapping::ChipPin*) override { ++count; }

    mapping::ChipPin* pin;
    int count = 0;
};

TEST (JogHandlerTest, PositionStepsReadWrapsAndSmallReversals)
{
    struct Case
    {
        const char* name;
        int current, previous, value;
        bool hiRes;
        double expected;
    };

    // A step against the running direction is a reversal when small and a wrap when large. Rising
    // from 116 to 120 and then reading 2 gives 2 - 120 + 128 = 10, while 124 to 122 stays -2. With
    // fourteen bits the circle is 16384: 100 - 16000 + 16384 = 484. What counts as small grows
    // with the circle, as a drop of 40 wraps in seven bits but one of 1000 does not in fourteen.
    const Case cases[] = {
        { "wrap upwards", 120, 116, 2, false, 10.0 },
        { "wrap downwards", 6, 10, 125, false, -9.0 },
        { "small reversal", 124, 120, 122, false, -2.0 },
        { "same value", 50, 40, 50, false, 0.0 },
        { "far reversal reads as a wrap", 40, 10, 0, false, 88.0 },
        { "fourteen bits wrap", 16000, 15900, 100, true, 484.0 },
        { "fourteen bits small reversal", 8000, 7000, 7000, true, -1000.0 },
    };

    for (const auto& c : cases)
    {
        // Each case needs a new chip, because positionDelta also moves the wheel: the value
        // becomes the current one and the current one the previous.
        core::Ref<midi::JogHandlerPosition> chip (new midi::JogHandlerPosition());
        chip->setWheelValues ((std::uint16_t) c.current, (std::uint16_t) c.previous);
        EXPECT_DOUBLE_EQ (chip->positionDelta (c.value, c.hiRes), c.expected) << c.name;
        EXPECT_EQ (chip->getCurrentValue(), c.value) << c.name;
        EXPECT_EQ (chip->getPreviousValue(), c.current) << c.name;
    }

    core::Ref<midi::JogHandlerPosition> chip (new midi::JogHandlerPosition());
    set (*chip, "Has Null Value", "on");
    set (*chip, "Ms Per Tick", "2.5");
    chip->setWheelValues (60, 50);
    // 64 is the null value here. As it leaves the wheel at 60, the next value 62 is two steps of
    // 2.5, hence 5.
    EXPECT_EQ (chip->positionDelta (64, false), 0.0);
    EXPECT_EQ (chip->getCurrentValue(), 60);   // the null value leaves the wheel alone
    EXPECT_EQ (chip->positionDelta (62, false), 5.0);
}

TEST (JogHandlerTest, PositionMovesOnlyWhileTouchedOrMoving)
{
    core::Ref<midi::JogHandlerPosition> chip (new midi::JogHandlerPosition());
    Commits commits (*chip);
    set (*chip, "Sensitivity", "2");

    // The wheel has to follow even now, or the first message after the touch would be measured
    // from an old place: 34 is later 4 steps from 30, not 34 from 0.
    store (*chip, "Midi", controller (30, 0.001));     // untouched, at rest: only the wheel follows
    EXPECT_EQ (commits.count, 0);
    EXPECT_EQ (chip->getCurrentValue(), 30);

    set (*chip, "Touch On TimeStamp", "100");
    EXPECT_EQ (commits.count, 1);
    EXPECT_TRUE (logic (*chip, "Touch"));
    set (*chip, "Touch On TimeStamp", "200");          // already touched: ignored
    EXPECT_EQ (commits.count, 1);

    store (*chip, "Midi", controller (34, 0.105));     // 5 ms after the touch
    // Four steps times the sensitivity of 2 give 8, and the velocity divides that by the 5 ms
    // since the touch at 100.
    EXPECT_DOUBLE_EQ (number (*chip, "Position"), 8.0);
    EXPECT_DOUBLE_EQ (number (*chip, "Velocity"), 8.0 / 5.0);
    EXPECT_TRUE (logic (*chip, "Use Position"));
    EXPECT_TRUE (logic (*chip, "Move"));
    EXPECT_DOUBLE_EQ (number (*chip, "TimeStamp"), 105.0);

    store (*chip, "Midi", controller (34, 0.105));     // the same stamp: the interval is the period
    EXPECT_DOUBLE_EQ (number (*chip, "Position"), 8.0);
    EXPECT_DOUBLE_EQ (number (*chip, "Velocity"), 0.0);
    EXPECT_EQ (commits.count, 3);

    store (*chip, "Midi Forward", controller (90, 0.110));
    EXPECT_DOUBLE_EQ (number (*chip, "Position"), 8.0);   // only "Midi" and "Midi 2" carry positions

    set (*chip, "Touch Off", {});
    EXPECT_FALSE (logic (*chip, "Touch"));
    EXPECT_FALSE (logic (*chip, "Move"));
    set (*chip, "Touch Off", {});                      // not touched: ignored
    set (*chip, "Stop", {});                           // only with "Move till Stop"
    EXPECT_EQ (commits.count, 5);

    // A stamp of zero or less starts no touch.
    set (*chip, "Touch On TimeStamp", "0");
    set (*chip, "Touch On TimeStamp", "-5");
    EXPECT_FALSE (logic (*chip, "Touch"));
}

TEST (JogHandlerTest, MoveTillStopKeepsMovingAfterTheTouchEnds)
{
    core::Ref<midi::JogHandlerPosition> chip (new midi::JogHandlerPosition());
    set (*chip, "Move till Stop", "on");
    set (*chip, "Touch On TimeStamp", "10");
    store (*chip, "Midi", controller (3, 0.02));
    // With "Move till Stop" the end of the touch leaves "Move" on, so the next touch finds the
    // wheel still moving and does not reset the position.
    set (*chip, "Touch Off", {});
    EXPECT_TRUE (logic (*chip, "Move"));
    const auto position = number (*chip, "Position");

    set (*chip, "Touch On TimeStamp", "30");            // moving: the position is kept
    EXPECT_DOUBLE_EQ (number (*chip, "Position"), position);
    set (*chip, "Touch Off", {});
    set (*chip, "Stop", {});
    EXPECT_FALSE (logic (*chip, "Move"));
}

TEST (JogHandlerTest, TicksFollowTheirRangesAndNeverOverflowOrDivideByZero)
{
    core::Ref<midi::JogHandlerTick> chip (new midi::JogHandlerTick());
    // With the default settings a value counts as its distance from 64, scaled by 10 / 128: 1
    // gives -63 * 10 / 128 = -4.921875 and 65 gives 0.078125.
    EXPECT_DOUBLE_EQ (chip->rangedTicks (1), -4.921875);
    EXPECT_DOUBLE_EQ (chip->rangedTicks (65), 0.078125);
    EXPECT_DOUBLE_EQ (chip->rangedTicks (64), 0.0);
    EXPECT_DOUBLE_EQ (chip->forwardTicks (1), 10.0 * -63 / 128);   // no range test on the direction pins
    EXPECT_DOUBLE_EQ (chip->backwardTicks (127), 10.0 * (-64 + (63 * 127) / 63) / 128);

    set (*chip, "Has Null Value", "on");
    EXPECT_DOUBLE_EQ (chip->forwardTicks (64), 0.0);

    // The widest possible range shows that the interpolation must not be done in 32 bits: halfway
    // is -2147483648 + 4294967295 / 2 = -1 in whole numbers.
    set (*chip, "Forward Tick Increment Range", "-2147483648 2147483647");
    set (*chip, "Forward Value Range", "0 2");
    EXPECT_DOUBLE_EQ (chip->forwardTicks (1), 10.0 * -1.0 / 128);      // halfway across the whole range
    EXPECT_DOUBLE_EQ (chip->forwardTicks (2), 10.0 * 2147483647.0 / 128);
    EXPECT_DOUBLE_EQ (chip->forwardTicks (16383), 10.0 * 2147483647.0 / 128);   // held to the largest count
    // A value range without width cannot be interpolated, so the low end of the increments is
    // used.
    set (*chip, "Forward Value Range", "7 7");
    EXPECT_DOUBLE_EQ (chip->forwardTicks (1), 10.0 * -2147483648.0 / 128);

    set (*chip, "Ticks Per Turn", "0");
    EXPECT_DOUBLE_EQ (chip->forwardTicks (1), 0.0);

    core::Ref<midi::JogHandlerTick> wheel (new midi::JogHandlerTick());
    set (*wheel, "Should Use Position", "off");
    set (*wheel, "Sensitivity", "-3");                  // not positive: reads as 1
    set (*wheel, "Touch On TimeStamp", "1");
    store (*wheel, "Midi", controller (65, 0.002));
    EXPECT_DOUBLE_EQ (number (*wheel, "Position"), 0.078125);
    EXPECT_FALSE (logic (*wheel, "Use Position"));
    // Ticks are relative, so each message adds to the position, whichever of the MIDI pins it
    // comes in by.
    store (*wheel, "Midi Backward", controller (1, 0.004));
    EXPECT_DOUBLE_EQ (number (*wheel, "Position"), 0.078125 - 4.921875);
}

TEST (JogHandlerTest, SpeedsMapValueRangesOntoSpeedRanges)
{
    core::Ref<midi::JogHandlerSpeed> chip (new midi::JogHandlerSpeed());
    // The lower values 0 to 63 run from -1 to -0.1 and the upper ones 65 to 127 from 0.1 to 1. The
    // values 64 and 200 lie in neither range and give 0.
    const std::pair<int, double> cases[] = { { 65, 0.1 }, { 127, 1.0 }, { 0, -1.0 }, { 63, -0.1 }, { 64, 0.0 }, { 200, 0.0 } };

    for (const auto& [value, speed] : cases)
        EXPECT_NEAR (chip->speedForValue (value), speed, 1e-12) << value;

    Commits commits (*chip);
    store (*chip, "Midi", controller (127, 0.01));      // neither touched nor moving
    EXPECT_EQ (commits.count, 0);

    set (*chip, "Sensitivity", "2");
    set (*chip, "Touch On TimeStamp", "5");
    store (*chip, "Midi 2", controller (127, 0.01));    // ignored
    store (*chip, "Midi", controller (127, 0.01));
    // The full speed of 1 times the sensitivity of 2. The position is that velocity over the 5 ms
    // between the touch at 5 and the message at 10.
    EXPECT_DOUBLE_EQ (number (*chip, "Velocity"), 2.0);
    EXPECT_DOUBLE_EQ (number (*chip, "Position"), 2.0 * 5.0);
    EXPECT_FALSE (logic (*chip, "Use Position"));
    EXPECT_EQ (commits.count, 2);
}

TEST (JogHandlerTest, TurningTheUntouchedWheelBendsThePitchUntilItRests)
{
    core::Ref<midi::JogHandlerPosition> chip (new midi::JogHandlerPosition());
    Commits commits (*chip);
    set (*chip, "Pitch Bend when No Touch", "on");

    store (*chip, "Midi", controller (10, 0.5));
    EXPECT_TRUE (logic (*chip, "Should PitchBend"));
    EXPECT_TRUE (logic (*chip, "Touch"));
    EXPECT_TRUE (logic (*chip, "Move"));
    EXPECT_EQ (commits.count, 1);

    // The bend ends by itself while the message loop runs, not within a call of the test, and that
    // end is a commit of its own.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! logic (*chip, "Should PitchBend"); }));
    EXPECT_FALSE (logic (*chip, "Touch"));
    EXPECT_EQ (commits.count, 2);

    // A touch latches: turning the touched wheel is no bend.
    set (*chip, "Touch On TimeStamp", "600");
    store (*chip, "Midi", controller (12, 0.61));
    EXPECT_FALSE (logic (*chip, "Should PitchBend"));
    EXPECT_TRUE (logic (*chip, "Touch"));
}

} // namespace jog_handler_test
