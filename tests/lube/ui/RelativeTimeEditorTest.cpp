#include "lube/model/RelativeTimeMsecType.h"
#include "lube/ui/RelativeTimeEditor.h"
#include "tests/lube/ui/ValueProbe.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace relative_time_editor_test
{

using Field = lube::RelativeTimeEditor::Field;

core::Ref<lube::Value> makeDuration (double seconds, const lube::RelativeTimeType& type = lube::RelativeTimeType::getInstance())
{
    core::Ref<lube::Value> value (new lube::Value());
    value->setTypedData (type, [seconds] (lube::ValueData& data, bool) { lube::RelativeTimeType::set (data, seconds); });
    return value;
}

double secondsOf (const lube::Value& value)
{
    return lube::RelativeTimeType::get (value.getData());
}

class RelativeTimeEditorTest : public testing::Test
{
protected:
    static void settle() { EXPECT_TRUE (test_support::runPostedMessages()); }

    void type (Field f, const juce::String& text)
    {
        editor.getField (f).selectAll();
        editor.getField (f).insertTextAtCaret (text);
        settle();
    }

    void press (Field f, int keyCode)
    {
        editor.getField (f).keyPressed (juce::KeyPress (keyCode));
        settle();
    }

    juce::StringArray shown()
    {
        return { editor.getField (Field::hours).getText(), editor.getField (Field::minutes).getText(),
                 editor.getField (Field::seconds).getText() };
    }

    lube::RelativeTimeEditor editor;
};

TEST_F (RelativeTimeEditorTest, AnUntouchedDurationKeepsItsFraction)
{
    auto value = makeDuration (59.9);
    editor.setSubject (value);
    lube_test::ValueProbe probe (*value);
    EXPECT_EQ (shown(), juce::StringArray ({ "0", "0", "59" }));

    press (Field::seconds, juce::KeyPress::returnKey);
    editor.getField (Field::minutes).focusLost (juce::Component::focusChangedDirectly);
    settle();

    EXPECT_EQ (secondsOf (*value), 59.9);
    EXPECT_EQ (probe.changes, 0);
}

TEST_F (RelativeTimeEditorTest, ReturnCommitsAndTheFieldsShowTheNormalisedDuration)
{
    auto value = makeDuration (59.9);
    editor.setSubject (value);
    lube_test::FinishProbe finish (editor);

    type (Field::minutes, "90");
    press (Field::minutes, juce::KeyPress::returnKey);

    EXPECT_EQ (secondsOf (*value), 5459.0);
    EXPECT_EQ (shown(), juce::StringArray ({ "1", "30", "59" }));
    EXPECT_EQ (finish.finished, 1);
}

TEST_F (RelativeTimeEditorTest, EscapeShowsTheValueAgain)
{
    auto value = makeDuration (3725.0);
    editor.setSubject (value);
    lube_test::ValueProbe probe (*value);

    type (Field::hours, "7");
    press (Field::hours, juce::KeyPress::escapeKey);
    EXPECT_EQ (shown(), juce::StringArray ({ "1", "2", "5" }));

    editor.getField (Field::hours).focusLost (juce::Component::focusChangedDirectly);
    settle();
    EXPECT_EQ (secondsOf (*value), 3725.0);
    EXPECT_EQ (probe.changes, 0);
}

TEST_F (RelativeTimeEditorTest, AMillisecondDurationKeepsItsType)
{
    auto value = makeDuration (1.5, lube::RelativeTimeMsecType::getInstance());
    editor.setSubject (value);
    EXPECT_EQ (shown(), juce::StringArray ({ "0", "0", "1" }));

    type (Field::seconds, "2");
    press (Field::seconds, juce::KeyPress::returnKey);
    EXPECT_EQ (value->getType(), &lube::RelativeTimeMsecType::getInstance());
    EXPECT_EQ (secondsOf (*value), 2.0);
}

TEST_F (RelativeTimeEditorTest, HugeAndOddFieldsNeverOverflow)
{
    struct Case
    {
        const char* hours;
        const char* minutes;
        const char* seconds;
        double expected;
    };

    const Case cases[] = {
        { "99999999999999999999", "0", "0", 9223372036854775807.0 * 3600.0 },
        { "-1", "0", "30", -3570.0 },
        { "x", "2y", " 3", 123.0 },
    };

    for (const auto& c : cases)
    {
        auto value = makeDuration (0.0);
        editor.setSubject (value);
        type (Field::hours, c.hours);
        type (Field::minutes, c.minutes);
        type (Field::seconds, c.seconds);
        press (Field::seconds, juce::KeyPress::returnKey);
        EXPECT_EQ (secondsOf (*value), c.expected) << c.hours;
        EXPECT_TRUE (std::isfinite (secondsOf (*value)));
    }
}

TEST_F (RelativeTimeEditorTest, NonFiniteDurationsShowAsNumbers)
{
    for (const auto seconds : { std::nan (""), HUGE_VAL, -HUGE_VAL })
    {
        auto value = makeDuration (seconds);
        editor.setSubject (value);

        for (const auto& text : shown())
            EXPECT_TRUE (text.containsOnly ("-0123456789")) << text;
    }
}

} // namespace relative_time_editor_test
