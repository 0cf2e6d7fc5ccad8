/*
 * Drives lube::BytesEditor, a number field with a unit box, and checks which byte count ends up in
 * its value and when. The fixture works the inner controls directly and runs the posted messages
 * after each step, so that the checks see the settled state. Return, a chosen unit and leaving the
 * field write the count; an untouched field or one reset by escape writes nothing. makeBytes and
 * countOf reach the stored count through BytesType.
 */
#include "lube/model/BytesType.h"
#include "lube/ui/BytesEditor.h"
#include "tests/lube/ui/ValueProbe.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <limits>

namespace bytes_editor_test
{

core::Ref<lube::Value> makeBytes (juce::int64 count)
{
    core::Ref<lube::Value> value (new lube::Value());
    value->setTypedData (lube::BytesType::getInstance(), [count] (lube::ValueData& data, bool) { lube::BytesType::set (data, count); });
    return value;
}

juce::int64 countOf (const lube::Value& value)
{
    return lube::BytesType::get (value.getData());
}

// Keys, changes and focus loss of the fields arrive through posted messages: each step lets them run.
class BytesEditorTest : public testing::Test
{
protected:
    static void settle() { EXPECT_TRUE (test_support::runPostedMessages()); }

    void type (const juce::String& text)
    {
        // The new text replaces the selection; without selecting first it would be added to the
        // number already shown.
        field().selectAll();
        field().insertTextAtCaret (text);
        settle();
    }

    void press (int keyCode)
    {
        field().keyPressed (juce::KeyPress (keyCode));
        settle();
    }

    void chooseUnit (int id)
    {
        editor.getUnitBox().setSelectedId (id, juce::sendNotificationSync);
        settle();
    }

    void loseFocus()
    {
        // The callback is called directly, so the field needs neither a window nor the real
        // keyboard focus.
        field().focusLost (juce::Component::focusChangedDirectly);
        settle();
    }

    juce::TextEditor& field() { return editor.getNumberField(); }

    lube::BytesEditor editor;
};

TEST_F (BytesEditorTest, ShowsTheCountInItsLargestWholeUnit)
{
    // 1536 bytes are 1.5 KB, and the field shows the whole part, 1. The lost 512 bytes are why
    // several tests below use this count: writing the shown number back would turn it into 1024.
    auto value = makeBytes (1536);
    ASSERT_TRUE (editor.setSubject (value));
    EXPECT_EQ (field().getText(), "1");
    EXPECT_EQ (editor.getUnitBox().getText(), "KB");

    value->setTypedData (lube::BytesType::getInstance(), [] (lube::ValueData& data, bool) { lube::BytesType::set (data, 5ll << 30); });
    // The editor follows a change of its value without a new setSubject. Unit id 4 multiplies by
    // 1024 three times, so 5 << 30 shows as 5.
    EXPECT_EQ (field().getText(), "5");
    EXPECT_EQ (editor.getUnitBox().getSelectedId(), 4);
}

TEST_F (BytesEditorTest, AnUntouchedEditorCommitsNothing)
{
    auto value = makeBytes (1536);
    editor.setSubject (value);
    lube_test::ValueProbe probe (*value);
    lube_test::FinishProbe finish (editor);
    settle();

    press (juce::KeyPress::returnKey);
    loseFocus();

    EXPECT_EQ (countOf (*value), 1536);
    EXPECT_EQ (probe.changes, 0);
    // Return and the focus loss together report a single finish, even though nothing was written.
    EXPECT_EQ (finish.finished, 1);
}

TEST_F (BytesEditorTest, ReturnCommitsTheTypedNumberInTheChosenUnit)
{
    struct Case
    {
        const char* typed;
        int unitId;
        juce::int64 expected;
    };

    // Id n multiplies by 1024 to the power n - 1, so "3" with id 4 gives 3 * 1073741824. Text
    // after leading digits is dropped, and text without digits counts as 0. 9000000000 fits into
    // 64 bits, but its product with 1024^3, about 9.66e18, exceeds the limit of about 9.22e18.
    const Case cases[] = {
        { "3", 4, 3221225472ll },
        // Exact, not the single-precision product 126419755008.
        { "123456789", 2, 126419751936ll },
        { "7", 1, 7 },
        { "-2", 2, -2048 },
        { "12abc", 2, 12288 },
        { "abc", 3, 0 },
        // Beyond 64 bits the count holds at the limit instead of wrapping.
        { "99999999999999999999", 4, std::numeric_limits<juce::int64>::max() },
        { "9000000000", 4, std::numeric_limits<juce::int64>::max() },
        { "-9000000000", 4, std::numeric_limits<juce::int64>::min() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        auto value = makeBytes (1);
        editor.setSubject (value);
        // Choosing another unit already commits the 1 on show, so the typed number has to replace
        // that result on return.
        chooseUnit (c.unitId);
        type (c.typed);
        press (juce::KeyPress::returnKey);
        EXPECT_EQ (countOf (*value), c.expected);
    }
}

TEST_F (BytesEditorTest, ChoosingAUnitCommitsAtOnce)
{
    auto value = makeBytes (2048);
    editor.setSubject (value);
    lube_test::ValueProbe probe (*value);

    // 2048 shows as 2 KB. The number stays and the unit changes its meaning, so the count becomes
    // 2 * 1024 * 1024, written in one change.
    chooseUnit (3);
    EXPECT_EQ (countOf (*value), 2ll << 20);
    EXPECT_EQ (probe.changes, 1);
}

TEST_F (BytesEditorTest, EscapeShowsTheValueAgain)
{
    auto value = makeBytes (1536);
    editor.setSubject (value);
    lube_test::ValueProbe probe (*value);

    type ("99");
    press (juce::KeyPress::escapeKey);
    EXPECT_EQ (field().getText(), "1");

    // Escape also forgets the edit, so leaving the field afterwards does not round 1536 down to
    // the 1 KB on show.
    loseFocus();
    EXPECT_EQ (countOf (*value), 1536);
    EXPECT_EQ (probe.changes, 0);
}

TEST_F (BytesEditorTest, LeavingTheFieldCommits)
{
    auto value = makeBytes (1536);
    editor.setSubject (value);
    type ("4");
    loseFocus();
    // The unit is still the KB chosen for 1536, hence 4 * 1024.
    EXPECT_EQ (countOf (*value), 4096);
}

TEST_F (BytesEditorTest, AValueOfAnotherTypeIsRetypedOnCommit)
{
    core::Ref<lube::Value> value (new lube::Value (juce::String ("text")));
    // A text value is accepted as the subject and shown as 0; the commit then replaces its type
    // together with its data.
    editor.setSubject (value);
    EXPECT_EQ (field().getText(), "0");

    type ("2");
    chooseUnit (2);
    EXPECT_EQ (value->getType(), &lube::BytesType::getInstance());
    EXPECT_EQ (countOf (*value), 2048);
}

TEST_F (BytesEditorTest, WithoutASubjectNothingIsCommitted)
{
    // The steps that commit in the other tests run here with no value to write to.
    type ("5");
    press (juce::KeyPress::returnKey);
    chooseUnit (2);
    EXPECT_EQ (editor.getSubject(), nullptr);
}

} // namespace bytes_editor_test
