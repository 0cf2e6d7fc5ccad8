/*
 * Exercises the editors that turn mapping options, stored as text under named keys, into sliders
 * and switches and back. Values go in through setValues() or loadOptions() and come out through
 * getValues() or storeOptions(); whatever the text, what comes out must lie in the editor's range.
 * Loading does not report a change, while typing and clicking do. Pair editors keep two numbers in
 * one text and correct their order through posted messages, so tests run those before reading
 * them. Parts that need real clicks or menus come last in their tests and are skipped where there
 * is no click tool.
 */
#include "mapping/options/AutoRepeatOptionEditor.h"
#include "mapping/options/AutoResetOptionEditor.h"
#include "mapping/options/IntegerValueOptionEditor.h"
#include "mapping/options/InvertOptionEditor.h"
#include "mapping/options/NormalValueOptionEditor.h"
#include "mapping/options/OnTheEdgeOptionEditor.h"
#include "mapping/options/SelectorValueOptionEditor.h"
#include "midi/editors/RangeOptionEditor.h"
#include "midi/editors/TakeOverOptionEditor.h"
#include "midi/editors/Value2OptionEditor.h"
#include "tests/midi/editors/ScreenClicks.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace option_editors_test
{

using Values = mapping::MappingOptionEditor::Values;
using mapping::Value2OptionEditor;

/** Every number in the text (one, or two separated by a space) lies in [low, high]. */
void expectNumbersWithin (const juce::String& text, double low, double high, const juce::String& context)
{
    // An empty text has no parts and would pass without any check, so the caller also checks how
    // many numbers were written.
    for (const auto& part : juce::StringArray::fromTokens (text, " ", ""))
    {
        const auto value = part.getDoubleValue();
        EXPECT_TRUE (! std::isnan (value) && value >= low && value <= high) << context << " gave " << text;
    }
}

TEST (OptionEditorsTest, EveryEditorKeepsItsValuesInItsRangeWhateverItReads)
{
    // One editor to try: how to make it, the keys it writes with the range of the stored numbers,
    // and whether one key holds two numbers in a single text.
    struct Editor
    {
        const char* name;
        std::function<mapping::MappingOptionEditor*()> make;
        std::map<juce::String, std::pair<double, double>> ranges; // key → allowed values
        bool pair = false;
    };

    // The ranges are those of the stored text and not of the sliders. STEP, for example, has a
    // slider from 1 to 100 and a scale of 0.01, so it stores 0.01 to 1. Repeat Time may be 0,
    // which means off, while Start Time begins at 1.
    const Editor editors[] = {
        { "RANGE", [] { return new mapping::RangeOptionEditor ("RANGE"); }, { { "range begin", { 0, 1 } }, { "range end", { 0, 1 } } } },
        { "AUTO-RESET", [] { return new mapping::AutoResetOptionEditor(); }, { { "TimeOut", { 0, 5000 } } } },
        { "Output", [] { return new Value2OptionEditor ("Output", "forwardIntegerRange", -100, 100, 1, Value2OptionEditor::anyOrder); },
          { { "forwardIntegerRange", { -100, 100 } } }, true },
        { "- INPUT", [] { return new Value2OptionEditor ("- INPUT", "negativeNormalRange", 0, 1, 0.01, Value2OptionEditor::beginNotAboveEnd); },
          { { "negativeNormalRange", { 0, 1 } } }, true },
        { "BACKWARD", [] { return Value2OptionEditor::hexadecimal ("BACKWARD", "Backward Value Range", 0, 16383, Value2OptionEditor::anyOrder, false); },
          { { "Backward Value Range", { 0, 16383 } } }, true },
        { "CENTER-VALUES", [] { return Value2OptionEditor::hexadecimal ("CENTER-VALUES", "centerCCandPWvalueRange", 0, 16383, Value2OptionEditor::beginNotAboveEnd, false); },
          { { "centerCCandPWvalueRange", { 0, 16383 } } }, true },
        { "integer VALUE", [] { return new mapping::IntegerValueOptionEditor ("VALUE", "integer", -100, 100); }, { { "integer", { -100, 100 } } } },
        { "selector VALUE", [] { return new mapping::SelectorValueOptionEditor ("VALUE", "modifier", 1, 7); }, { { "modifier", { 1, 7 } } } },
        { "normal VALUE", [] { return new mapping::NormalValueOptionEditor(); }, { { "normal", { 0, 1 } } } },
        { "STEP", [] { return new mapping::ValueOptionEditor ("STEP", "factor", 1, 100, 1, 0.01); }, { { "factor", { 0.01, 1 } } } },
        { "AUTO-REPEAT", [] { return new mapping::AutoRepeatOptionEditor(); },
          { { "Repeat Time", { 0, 5000 } }, { "Start Time", { 1, 5000 } }, { "Repeat Acceleration", { 0, 2 } } } },
    };

    // Texts that are no numbers, not finite, far too large, or have too many or too few parts. The
    // last literal is split in two because the 7 would otherwise be read as another digit of the
    // hex escape before it.
    const char* const hostile[] = { "nan", "-nan", "inf", "-inf", "1e999", "-1e999", "99999999999999999999999", "-99999999999999999999999",
                                    "garbage", "", " ", "0x7FFFFFFF", "1e308 -1e308", "nan nan", "inf -inf", "5 6 7", "\xef\xbb\xbf" "7" };

    for (const auto& editor : editors)
    {
        // The same editor reads all the texts in turn, so each one also starts from whatever the
        // previous one left behind.
        const std::unique_ptr<mapping::MappingOptionEditor> made (editor.make());

        for (const auto* text : hostile)
        {
            Values given;

            // Every key of the editor is given the same text, so editors with several options have
            // all of them challenged at once.
            for (const auto& [key, range] : editor.ranges)
                given[key] = juce::String::fromUTF8 (text);

            made->setValues (given);
            // Pair editors put begin and end in order by a posted message, so the values are read
            // after that has happened.
            test_support::runPostedMessages();
            const auto values = made->getValues();

            for (const auto& [key, range] : editor.ranges)
            {
                // An assertion, because at() below throws for a key that is not there.
                ASSERT_EQ (values.count (key), 1u) << editor.name << " " << key;
                const auto& written = values.at (key);
                EXPECT_EQ (juce::StringArray::fromTokens (written, " ", "").size(), editor.pair ? 2 : 1) << editor.name << ": " << written;
                expectNumbersWithin (written, range.first, range.second, juce::String (editor.name) + " reading \"" + text + "\"");
            }
        }
    }
}

TEST (OptionEditorsTest, AStoredValueIsReadWhenTheWholeTextIsANumberAndClampedToItsRange)
{
    // A decimal STEP (0.0001 to 1) and the whole-millisecond repeat time (1 to 5000, or off), each
    // from 0.5 and 100 again before every text.
    mapping::ValueOptionEditor step ("STEP", "factor", 0.0001, 1.0, 0.0001, 1.0);
    mapping::AutoRepeatOptionEditor repeat;

    // The text to read, then what each of the two editors must write back after reading it.
    struct Case
    {
        const char* text;
        const char* step;
        const char* repeatTime;
    };

    // "250" is above the STEP range and becomes 1, but is a valid repeat time; "1e4" is cut to
    // 5000. "0.25" rounds to a repeat time of 0, which is off. A text that is not wholly a number,
    // such as "12abc", leaves STEP at its earlier 0.5 but switches the repeat off, so the two
    // editors differ here.
    const Case cases[] = {
        { "0.25", "0.25", "0" }, { "1e-2", "0.01", "0" }, { " 1 ", "1", "1" },       { "250", "1", "250" },    { "1e4", "1", "5000" },
        { "-5", "0.0001", "0" }, { "99999999999999999999", "1", "5000" },           { "12abc", "0.5", "0" },   { "250,5", "0.5", "0" },
        { "0x10", "0.5", "0" },  { "nan", "0.5", "0" },     { "-inf", "0.5", "0" },  { "1e999", "0.5", "0" },  { "", "0.5", "0" },
        { "1 2", "0.5", "0" },
    };

    for (const auto& [text, stepText, repeatText] : cases)
    {
        // Both go back to known values first, so a text that is ignored shows as 0.5 and not as
        // the result of the previous case.
        step.setValues ({ { "factor", "0.5" } });
        repeat.setValues ({ { "Repeat Time", "100" } });
        step.setValues ({ { "factor", text } });
        repeat.setValues ({ { "Repeat Time", text } });
        EXPECT_EQ (step.getValues().at ("factor"), stepText) << text;
        // The slider's own text is turned back into a number and compared, so it must show enough
        // decimals for a value as small as 0.0001.
        EXPECT_EQ (step.getSlider().getSlider().getTextFromValue (step.getSlider().getValue()).getDoubleValue(), juce::String (stepText).getDoubleValue())
            << text << " as shown";
        EXPECT_EQ (repeat.getValues().at ("Repeat Time"), repeatText) << text;
    }
}

TEST (OptionEditorsTest, AutoRepeatIsSwitchedOnAndOffAndStoresOffAsARepeatTimeOfZero)
{
    mapping::AutoRepeatOptionEditor repeat;
    // All three sliders have to agree with the flag; if only some are enabled, the result is false
    // for either value.
    const auto slidersEnabled = [&] (bool enabled)
    {
        return repeat.getRepeatTime().isEnabled() == enabled && repeat.getFirstRepeatTime().isEnabled() == enabled
               && repeat.getAcceleration().isEnabled() == enabled;
    };

    ASSERT_EQ (repeat.getNumRows(), 4);
    EXPECT_EQ (repeat.getRow (0).getLabel(), nullptr) << "the switch has no label";
    EXPECT_EQ (repeat.getRow (1).getLabel()->getText(), "Repeat time:");
    EXPECT_EQ (repeat.getRow (2).getLabel()->getText(), "First repeat:");
    EXPECT_EQ (repeat.getRow (3).getLabel()->getText(), "Repeat Acceleration:");
    EXPECT_FALSE (repeat.getSwitch().getToggleState());
    EXPECT_TRUE (slidersEnabled (false));
    EXPECT_EQ (repeat.getValues(), (Values { { "Repeat Time", "0" }, { "Start Time", "500" }, { "Repeat Acceleration", "0.1" } }))
        << "off still writes the other two";

    // Start Time is not given and keeps its 500. A repeat time above 0 is what turns the switch
    // on.
    repeat.setValues ({ { "Repeat Time", "250" }, { "Repeat Acceleration", "1.5" } });
    EXPECT_TRUE (repeat.getSwitch().getToggleState());
    EXPECT_TRUE (slidersEnabled (true));
    EXPECT_EQ (repeat.getValues(), (Values { { "Repeat Time", "250" }, { "Start Time", "500" }, { "Repeat Acceleration", "1.5" } }));

    // Only the stored value becomes 0. The slider still holds 250, so off is a state of the switch
    // and not of the slider.
    repeat.setValues ({ { "Repeat Time", "0" } });
    EXPECT_TRUE (slidersEnabled (false));
    EXPECT_EQ (repeat.getRepeatTime().getValue(), 250.0) << "off keeps the time for when it is switched on again";
    repeat.setValues ({ { "Repeat Time", "250" } });
    repeat.setValues ({ { "Start Time", "40" } });
    EXPECT_TRUE (repeat.getSwitch().getToggleState()) << "a missing repeat time leaves the switch";
    EXPECT_EQ (repeat.getValues().at ("Start Time"), "40");

    // Switched off before the callback is set, so that the count starts at 0 and the click below
    // is the first change it sees.
    repeat.setValues ({ { "Repeat Time", "0" } });
    int changes = 0;
    repeat.onValuesChanged = [&] { ++changes; };
    repeat.setSize (140, 200);

    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    editors_test::ShownOnScreen screen (repeat, { 320, 320 });
    auto& button = repeat.getSwitch().getButton();
    ASSERT_TRUE (screen.click (button, { 10, button.getHeight() / 2 }, 1, [&] { return changes == 1; }));
    EXPECT_TRUE (slidersEnabled (true));
    // The click brings back the 250 kept while the switch was off, without any time being entered.
    EXPECT_EQ (repeat.getValues().at ("Repeat Time"), "250");
}

TEST (OptionEditorsTest, ValueEditorsShowTheirOptionOverTheScale)
{
    mapping::NormalValueOptionEditor normal;
    EXPECT_EQ (normal.getTitle(), "VALUE");
    EXPECT_EQ (normal.getSlider().getSlider().getMaximum(), 100.0);
    EXPECT_EQ (normal.getValues(), (Values { { "normal", "0.01" } })) << "1 % at first";

    // The slider counts in percent and the option is a fraction, so 40 is stored as 0.4.
    normal.getSlider().setValueQuietly (40.0);
    EXPECT_EQ (normal.getValues(), (Values { { "normal", "0.4" } }));
    normal.setValues ({ { "normal", "1" } });
    EXPECT_EQ (normal.getSlider().getValue(), 100.0);
    // 0.57 * 100 is slightly below 57 in binary floating point. The slider must settle on the
    // whole 57 and write 0.57 again, not a long fraction.
    normal.setValues ({ { "normal", "0.57" } });
    EXPECT_EQ (normal.getValues(), (Values { { "normal", "0.57" } })) << "whole percents, written without float noise";

    mapping::SelectorValueOptionEditor selector ("VALUE", "modifier", 1, 7);
    mapping::IntegerValueOptionEditor integer ("VALUE", "integer", -100, 100);
    EXPECT_EQ (selector.getValues(), (Values { { "modifier", "1" } }));
    // Fractions go to the nearest whole number: 3.6 becomes 4 and -7.4 becomes -7.
    selector.setValues ({ { "modifier", "3.6" } });
    integer.setValues ({ { "integer", "-7.4" } });
    EXPECT_EQ (selector.getValues(), (Values { { "modifier", "4" } }));
    EXPECT_EQ (integer.getValues(), (Values { { "integer", "-7" } }));
}

TEST (OptionEditorsTest, TheKnobStandsOutOnTheDarkPanelWhateverTheWindowsLook)
{
    // The options panel is black. The main window's look draws a knob in dark blue, the learn
    // windows' look draws none at all in a 20-pixel row.
    juce::LookAndFeel_V2 old;
    juce::LookAndFeel_V3 main;
    juce::LookAndFeel_V4 learn;

    // The looks are declared outside the loop and so outlive each editor that uses them.
    for (auto* look : std::initializer_list<juce::LookAndFeel*> { &old, &main, &learn })
    {
        mapping::AutoRepeatOptionEditor repeat;
        repeat.setLookAndFeel (look);
        repeat.setBounds (0, 0, 140, 200);
        // A time above 0 switches the editor on, and 2500 puts the knob near the middle of its
        // slider, away from both ends.
        repeat.setValues ({ { "Repeat Time", "2500" } });

        const auto brightestOfKnob = [&] (mapping::ParameterSlider& editor)
        {
            auto& knob = editor.getSlider();
            // The layout is given in the slider's own coordinates, while the picture is of the
            // whole editor, so the area is moved by the slider's position inside the editor.
            const auto area = look->getSliderLayout (knob).sliderBounds + repeat.getLocalPoint (&knob, juce::Point<int>());
            juce::Image image (juce::Image::ARGB, repeat.getWidth(), repeat.getHeight(), true);
            juce::Graphics g (image);
            // The editor is painted on black as on its real panel, so brightness above 0 in the
            // area comes from what is drawn there.
            g.fillAll (juce::Colours::black);
            repeat.paintEntireComponent (g, false);

            // Keeps the brightest pixel of the area on a scale of 0 to 255, since a knob may cover
            // only a small part of it.
            int brightest = 0;

            for (int x = area.getX(); x < area.getRight(); ++x)
                for (int y = area.getY(); y < area.getBottom(); ++y)
                    brightest = juce::jmax (brightest, juce::roundToInt (image.getPixelAt (x, y).getPerceivedBrightness() * 255.0f));

            return brightest;
        };

        EXPECT_GT (brightestOfKnob (repeat.getRepeatTime()), 150) << "switched on, look " << (look == &learn ? 4 : look == &main ? 3 : 2);
        // Off keeps the 2500, so the knob stays where it was and only its disabled look changes.
        // It may be dimmer, hence the lower limit of 100.
        repeat.setValues ({ { "Repeat Time", "0" } });
        EXPECT_GT (brightestOfKnob (repeat.getRepeatTime()), 100) << "disabled, still seen";
        // Detached before the editor is destroyed at the end of this round.
        repeat.setLookAndFeel (nullptr);
    }
}

TEST (OptionEditorsTest, OnOffEditorsWriteOnlyTheirTwoTexts)
{
    mapping::LogicOptionEditor center ("CENTER", "useCenteredCCandPW");
    mapping::TakeOverOptionEditor takeOver;
    EXPECT_EQ (center.getValues(), (Values { { "useCenteredCCandPW", "off" } }));
    EXPECT_EQ (takeOver.getValues(), (Values { { "action", "SetNormalTakeOver" } })) << "take-over starts on";

    // The switch accepts "on" exactly and treats everything else, "ON" included, as off. Take-over
    // knows two texts and ignores the rest, so it stays on through the first four, goes off at
    // "SetNormal", on again at "SetNormalTakeOver", and keeps that for the last two.
    for (const auto* text : { "on", "ON", "garbage", "", "SetNormal", "SetNormalTakeOver", "setnormal", "off" })
    {
        // Read before the new text is set, because an unknown text must leave the button as it
        // was.
        const auto wasOn = takeOver.getToggle().getToggleState();
        center.setValues ({ { "useCenteredCCandPW", text } });
        takeOver.setValues ({ { "action", text } });
        EXPECT_EQ (center.getValues().at ("useCenteredCCandPW"), juce::String (text) == "on" ? "on" : "off") << text;

        const auto expected = juce::String (text) == "SetNormalTakeOver" ? true : juce::String (text) == "SetNormal" ? false : wasOn;
        EXPECT_EQ (takeOver.getToggle().getToggleState(), expected) << text;
    }

    mapping::InvertOptionEditor invert;
    mapping::OnTheEdgeOptionEditor onTheEdge;
    EXPECT_EQ (invert.getTitle(), "INVERT");
    // The key itself is called "on" and its value is "off": the first word names the option and
    // the second is its state.
    EXPECT_EQ (invert.getValues(), (Values { { "on", "off" } }));
    EXPECT_EQ (onTheEdge.getTitle(), "ON-THE-EDGE");
    EXPECT_EQ (onTheEdge.getValues(), (Values { { "on", "off" } }));
}

TEST (OptionEditorsTest, StoringAddsOnlyTheKeysNotThereYet)
{
    mapping::RangeOptionEditor range ("RANGE");
    // Percent on the slider, a fraction in the option: 25 is stored as 0.25 and 75 as 0.75.
    range.getBegin().setValueQuietly (25.0);
    range.getEnd().setValueQuietly (75.0);

    // "range begin" is already there and keeps its 0.1 although the slider says 0.25; only the
    // missing "range end" is added.
    Values options { { "range begin", "0.1" } };
    range.storeOptions (options);
    EXPECT_EQ (options, (Values { { "range begin", "0.1" }, { "range end", "0.75" } }));

    Values fresh;
    range.storeOptions (fresh);
    EXPECT_EQ (fresh, (Values { { "range begin", "0.25" }, { "range end", "0.75" } }));

    // Loading takes the keys that are given and leaves the others, so end is still at 75.
    range.loadOptions ({ { "range begin", "0.5" } });
    EXPECT_EQ (range.getBegin().getValue(), 50.0);
    EXPECT_EQ (range.getEnd().getValue(), 75.0) << "a missing key leaves its slider alone";

    mapping::AutoResetOptionEditor reset;
    EXPECT_EQ (reset.getValues(), (Values { { "TimeOut", "0" } }));
    reset.loadOptions ({ { "TimeOut", "250" } });
    EXPECT_EQ (reset.getValues(), (Values { { "TimeOut", "250" } }));
}

TEST (OptionEditorsTest, ARangeInOrderNarrowsEachSliderToTheOthersValue)
{
    Value2OptionEditor input ("- INPUT", "negativeNormalRange", 0.0, 1.0, 0.01, Value2OptionEditor::beginNotAboveEnd);
    EXPECT_EQ (input.getValues(), (Values { { "negativeNormalRange", "0 1" } }));

    // Begin may go no higher than end's 0.5, and end no lower than begin's 0.2. The sliders are
    // narrowed by a posted message, so it has to run before the limits are read.
    input.loadOptions ({ { "negativeNormalRange", "0.2 0.5" } });
    ASSERT_TRUE (test_support::runPostedMessages());
    auto& begin = input.getBegin().getSlider();
    auto& end = input.getEnd().getSlider();
    EXPECT_EQ (begin.getMinimum(), 0.0);
    EXPECT_EQ (begin.getMaximum(), 0.5);
    EXPECT_EQ (end.getMinimum(), 0.2);
    EXPECT_EQ (end.getMaximum(), 1.0);

    // Were the limits narrowed here too, begin could only go down from 0.5 and end only up, so
    // equal values open both sliders again.
    input.loadOptions ({ { "negativeNormalRange", "0.5 0.5" } });
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (begin.getMaximum(), 1.0) << "equal values: both on the full range";
    EXPECT_EQ (end.getMinimum(), 0.0);

    // A user moving begin past end: it comes back to end.
    begin.setValue (0.8, juce::sendNotificationSync);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (input.getBegin().getValue(), 0.5);
    EXPECT_EQ (begin.getMaximum(), 1.0);
    EXPECT_EQ (input.getValues(), (Values { { "negativeNormalRange", "0.5 0.5" } }));

    // Begin reads 0.9 and the missing end reads 0, which is the wrong order. Only the order is
    // checked afterwards, not which of the two gave way.
    input.loadOptions ({ { "negativeNormalRange", "0.9" } });
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_LE (input.getBegin().getValue(), input.getEnd().getValue()) << "a text without a space reads end as 0, then the order holds";
}

TEST (OptionEditorsTest, ARangeOfTheOtherOrderKeepsBeginNotBelowEnd)
{
    Value2OptionEditor output ("Output", "backwardIntegerRange", -100.0, 100.0, 1.0, Value2OptionEditor::beginNotBelowEnd);
    // Begin 10 is below end 50, which this order does not allow. Begin is kept and end is brought
    // down to it, giving "10 10".
    output.loadOptions ({ { "backwardIntegerRange", "10 50" } });
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_GE (output.getBegin().getValue(), output.getEnd().getValue());
    EXPECT_EQ (output.getValues(), (Values { { "backwardIntegerRange", "10 10" } }));
}

TEST (OptionEditorsTest, EditorsTellOfEachChangeAndTheirColumnIsLaidOutUnderTheTitle)
{
    mapping::RangeOptionEditor range ("ON-RANGE");
    int changes = 0;
    range.onValuesChanged = [&] { ++changes; };
    // The bounds below follow from the width of 140: each row has a margin of 10 on both sides and
    // is 120 wide.
    range.setBounds (0, 0, 140, 200);

    ASSERT_EQ (range.getNumRows(), 2);
    EXPECT_EQ (range.getRow (0).getLabel()->getText(), "Range Begin:");
    EXPECT_EQ (range.getRow (0).getBounds(), juce::Rectangle<int> (10, 30, 120, 35));
    // The first row starts at 30 and is 35 high, and a gap of 5 puts the second at 70.
    EXPECT_EQ (range.getRow (1).getBounds(), juce::Rectangle<int> (10, 70, 120, 35));
    // Measured inside the row: 2 pixels free on each side of 120 leave 116, and the slider sits
    // from 14 to 34, below the label.
    EXPECT_EQ (range.getBegin().getBounds(), juce::Rectangle<int> (2, 14, 116, 20));

    // Entering a text counts as a user's change and is reported, unlike setValueQuietly(). One
    // change for each slider gives 2.
    range.getBegin().setValueText ("30");
    range.getEnd().setValueText ("60");
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (changes, 2);

    range.loadOptions ({ { "range begin", "0.1" }, { "range end", "0.2" } });
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (changes, 2) << "loading is quiet";

    mapping::LogicOptionEditor logic ("FREE SPIN?", "Move till Stop");
    // Uses the same counter, which stands at 2, so the click below has to bring it to 3.
    logic.onValuesChanged = [&] { ++changes; };
    logic.setSize (140, 80);

    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    editors_test::ShownOnScreen screen (logic, { 320, 320 });
    auto& button = logic.getToggle().getButton();
    ASSERT_TRUE (screen.click (button, { 10, button.getHeight() / 2 }, 1, [&] { return changes == 3; }));
    EXPECT_EQ (logic.getValues(), (Values { { "Move till Stop", "on" } }));
}

TEST (OptionEditorsTest, ARightClickSwitchesAHexadecimalRangeToDecimalWhenAllowed)
{
    // The last argument allows the switch to decimal by a right click; the second editor below is
    // made without it.
    const std::unique_ptr<Value2OptionEditor> centre (
        Value2OptionEditor::hexadecimal ("BACKWARD", "backwardNormalRange", 0, 127, Value2OptionEditor::anyOrder, true));
    EXPECT_TRUE (centre->isHexadecimal());
    // 127 is 0x7F, but only the display is hexadecimal. The stored text remains decimal, so
    // switching the display does not change the option.
    EXPECT_EQ (centre->getEnd().getSlider().getTextFromValue (127.0), "0x7F");
    EXPECT_EQ (centre->getValues(), (Values { { "backwardNormalRange", "0 127" } })) << "stored in decimal whatever is shown";

    if (! editors_test::ShownOnScreen::canClick())
        GTEST_SKIP() << "xdotool is not installed";

    centre->setSize (140, 130);
    editors_test::ShownOnScreen screen (*centre, { 340, 340 });
    // Button 3 is the right mouse button, clicked near the top of the editor and away from its
    // rows. An open menu is a modal component, which is what the condition looks for.
    ASSERT_TRUE (screen.click (*centre, { 70, 10 }, 3, [] { return juce::Component::getCurrentlyModalComponent() != nullptr; }));
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (menu, nullptr);
    // Clicks the middle of the menu, and waits until the editor itself reports that it is no
    // longer hexadecimal.
    ASSERT_TRUE (screen.chooseFromMenu (*menu, { menu->getWidth() / 2, menu->getHeight() / 2 }, [&] { return ! centre->isHexadecimal(); }));
    EXPECT_EQ (centre->getEnd().getSlider().getTextFromValue (127.0), "127");

    const std::unique_ptr<Value2OptionEditor> fixed (
        Value2OptionEditor::hexadecimal ("FORWARD", "forwardNormalRange", 0, 127, Value2OptionEditor::anyOrder, false));
    // This editor is not on the screen, so the right click is made by hand as an event and passed
    // straight to mouseDown().
    fixed->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                                        0, 0, 0, 0, 0, fixed.get(), fixed.get(), juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "no menu without the toggle";
}

} // namespace option_editors_test
