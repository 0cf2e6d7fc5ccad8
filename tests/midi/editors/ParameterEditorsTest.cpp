/*
 * Drives a decimal slider, a hexadecimal slider and an on/off toggle through text and plain
 * values, and checks both the value that results and when a listener hears of it. The sliders are
 * also reached through the inner JUCE slider they expose, so the conversions are checked apart
 * from the editor's own setters. A notice caused by a text set is posted, so a test must run the
 * message loop before it expects the count to rise. The mouse click on the toggle needs a real
 * screen and is skipped where no clicks can be made.
 */
#include "mapping/options/HexaParameterSlider.h"
#include "mapping/options/ParameterSlider.h"
#include "mapping/options/ParameterToggleButton.h"
#include "tests/midi/editors/ScreenClicks.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace parameter_editors_test
{

struct Counter : mapping::ParameterEditorListener
{
    void parameterChanged (mapping::ParameterEditor* editor) override
    {
        ++count;
        last = editor;
    }

    int count = 0;
    // Not owned and only compared by address.
    mapping::ParameterEditor* last = nullptr;
};

TEST (ParameterEditorsTest, ADecimalSliderKeepsWhateverTextItIsGivenInsideItsRange)
{
    mapping::ParameterSlider slider ("Repeat Time");
    slider.setRange (1.0, 5000.0, 1.0);

    // The range starts at 1, so text without a number ends on that bound and not on 0, which lies
    // outside it. With steps of 1, "250.4" lands on 250. "1e999" is too large for a double and
    // ends on the upper bound like "inf".
    const std::pair<const char*, double> cases[] = {
        { "250", 250.0 },        { "250.4", 250.0 },     { "not a number", 1.0 }, { "", 1.0 },
        { "nan", 1.0 },          { "-nan", 1.0 },        { "inf", 5000.0 },       { "-inf", 1.0 },
        { "1e999", 5000.0 },     { "-1e999", 1.0 },      { "99999999999999999999999", 5000.0 },
        { "-7", 1.0 },           { "  42  ", 42.0 },     { "42 trailing junk", 42.0 },
    };

    for (const auto& [text, expected] : cases)
    {
        slider.setValueText (text);
        EXPECT_EQ (slider.getValue(), expected) << text;
        EXPECT_EQ (slider.getValueText(), juce::String (expected)) << text;
        // Asks the inner slider's conversion directly, because a NaN from it could be hidden by
        // the range check of the set above.
        EXPECT_FALSE (std::isnan (slider.getSlider().getValueFromText (text))) << text;
    }
}

TEST (ParameterEditorsTest, AHexadecimalSliderStepsByOneAndReadsItsNumbersWithOrWithoutPrefix)
{
    mapping::HexaParameterSlider slider ("Range Begin");
    // The step of 0.5 asked for here is not kept: the slider reports 1.
    slider.setRange (0.0, 16383.0, 0.5);
    EXPECT_EQ (slider.getSlider().getInterval(), 1.0);

    auto& knob = slider.getSlider();
    // In this mode digits without a prefix are hexadecimal too, so "40" is 4 * 16 = 64.
    EXPECT_EQ (knob.getValueFromText ("0x40"), 64.0);
    EXPECT_EQ (knob.getValueFromText ("40"), 64.0);
    EXPECT_EQ (knob.getValueFromText ("0X40"), 64.0);
    EXPECT_EQ (knob.getTextFromValue (255.0), "0xFF");
    EXPECT_EQ (knob.getTextFromValue (0.0), "0x0");

    // Sixteen F digits fill all 64 bits, which is -1 when read as signed and a huge number when
    // unsigned. Either end of the range is accepted, so just the bounds are checked.
    slider.setValue (knob.getValueFromText ("0xFFFFFFFFFFFFFFFF"));
    EXPECT_GE (slider.getValue(), 0.0) << "an overlong number stays in the range";
    EXPECT_LE (slider.getValue(), 16383.0);
    slider.setValue (knob.getValueFromText ("0x"));
    EXPECT_EQ (slider.getValue(), 0.0);

    // The mode changes on a slider already in use, and the same "40" that gave 64 above now gives
    // 40.
    slider.setHexadecimal (false);
    EXPECT_EQ (knob.getTextFromValue (255.0), "255");
    EXPECT_EQ (knob.getValueFromText ("40"), 40.0);
}

TEST (ParameterEditorsTest, TextSetsTellTheListenersAfterTheCurrentMessageAndOnlyOnAChange)
{
    mapping::ParameterSlider slider ("Time Out");
    slider.setRange (0.0, 5000.0, 1.0);
    slider.setInitialValue (10.0);
    Counter counter;
    slider.addListener (&counter);

    slider.setValueText ("20");
    EXPECT_EQ (slider.getValue(), 20.0);
    EXPECT_EQ (counter.count, 0) << "told after the current message";
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (counter.last, &slider);

    slider.setValueText ("20");
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (counter.count, 1) << "the same value is no change";

    slider.setInitialValue (30.0);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (counter.count, 1) << "an initial value is set quietly";
    // Moves away from 30 first, so that the next set is a real change. No messages are run after
    // this, so the second notice has to arrive synchronously.
    slider.setValue (5.0);
    slider.getSlider().setValue (slider.getSlider().getDoubleClickReturnValue(), juce::sendNotificationSync);
    EXPECT_EQ (slider.getValue(), 30.0) << "the initial value is the double-click value";
    EXPECT_EQ (counter.count, 2);
    // The counter is declared after the slider and destroyed before it, so it must be taken off
    // the list while both exist.
    slider.removeListener (&counter);
}

TEST (ParameterEditorsTest, AToggleIsOnOnlyForTheExactTextOnAndOnlyAClickTellsTheListeners)
{
    mapping::ParameterToggleButton toggle ("Enable");
    Counter counter;
    toggle.addListener (&counter);

    // "ON" follows "on" directly, so it has to switch the toggle off and cannot pass by leaving it
    // as it was.
    for (const auto& [text, on] : { std::pair { "on", true }, { "ON", false }, { "on ", false }, { "1", false }, { "", false }, { "on", true }, { "off", false } })
    {
        toggle.setValueText (text);
        EXPECT_EQ (toggle.getToggleState(), on) << text;
        EXPECT_EQ (toggle.getValueText(), on ? "on" : "off");
    }

    toggle.setToggleState (true);
    EXPECT_EQ (counter.count, 0);

    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    toggle.setSize (120, 25);
    editors_test::ShownOnScreen screen (toggle, { 300, 300 });
    // The toggle was left on above, so one click has to turn it off and bring the count from 0 to
    // 1.
    ASSERT_TRUE (screen.click (toggle.getButton(), { 10, 12 }, 1, [&] { return counter.count == 1; }));
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (toggle.getValueText(), "off");
    toggle.removeListener (&counter);
}

} // namespace parameter_editors_test
