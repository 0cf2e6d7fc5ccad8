#include "lube/model/PrettyBoolSelectorType.h"
#include "lube/ui/PrettyBoolSelectorEditor.h"
#include "tests/lube/ui/ValueProbe.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace pretty_bool_selector_editor_test
{

using lube_test::makeBool;

/** Counts the combo box's own change messages. */
struct ChangeCounter : public juce::ComboBox::Listener
{
    void comboBoxChanged (juce::ComboBox*) override { ++changes; }
    int changes = 0;
};

class PrettyBoolSelectorEditorTest : public testing::Test
{
protected:
    PrettyBoolSelectorEditorTest()  { editor.juce::ComboBox::addListener (&counter); }
    ~PrettyBoolSelectorEditorTest() override { editor.juce::ComboBox::removeListener (&counter); }

    /** Picks an item as the user would. */
    void choose (int itemId)
    {
        editor.setSelectedId (itemId, juce::sendNotificationSync);
        EXPECT_TRUE (test_support::runPostedMessages());
    }

    lube::PrettyBoolSelectorEditor editor;
    ChangeCounter counter;
    core::Ref<lube::Value> value = makeBool<lube::PrettyBoolSelectorType> (true);
};

TEST_F (PrettyBoolSelectorEditorTest, OffersNoThenYes)
{
    ASSERT_EQ (editor.getNumItems(), 2);
    EXPECT_EQ (editor.getItemText (0), juce::translate ("No"));
    EXPECT_EQ (editor.getItemId (0), 1);
    EXPECT_EQ (editor.getItemText (1), juce::translate ("Yes"));
    EXPECT_EQ (editor.getItemId (1), 2);
    EXPECT_FALSE (editor.isTextEditable());
}

TEST_F (PrettyBoolSelectorEditorTest, EditsOnlyYesNoBooleans)
{
    EXPECT_FALSE (editor.setSubject (lube_test::makeValue (true)));
    EXPECT_TRUE (editor.setSubject (value));
}

TEST_F (PrettyBoolSelectorEditorTest, ShowsItsValueQuietly)
{
    lube_test::ValueProbe probe (*value);
    editor.setSubject (value);
    EXPECT_EQ (editor.getSelectedId(), 2);

    value->setLogic (false);
    EXPECT_EQ (editor.getSelectedId(), 1);
    EXPECT_TRUE (test_support::runPostedMessages());

    editor.clearSubject();
    EXPECT_EQ (editor.getSelectedId(), 0);
    EXPECT_TRUE (editor.getText().isEmpty());
    EXPECT_TRUE (test_support::runPostedMessages());

    EXPECT_EQ (counter.changes, 0);
    EXPECT_EQ (probe.changes, 1);
}

TEST_F (PrettyBoolSelectorEditorTest, ChoosingStoresAndFinishesOnce)
{
    editor.setSubject (value);
    lube_test::ValueProbe probe (*value);
    lube_test::FinishProbe finish (editor);

    choose (1);
    EXPECT_FALSE (value->getLogic());
    EXPECT_EQ (value->getType(), &lube::PrettyBoolSelectorType::getInstance());
    EXPECT_EQ (probe.changes, 1);
    EXPECT_EQ (probe.typeChanges, 0);
    EXPECT_EQ (finish.finished, 1);

    choose (2);
    EXPECT_TRUE (value->getLogic());
    EXPECT_EQ (finish.finished, 2);
}

TEST_F (PrettyBoolSelectorEditorTest, ChoosingWithoutValueDoesNothing)
{
    lube_test::ValueProbe probe (*value);
    lube_test::FinishProbe finish (editor);
    choose (1);
    EXPECT_TRUE (value->getLogic());
    EXPECT_EQ (probe.changes, 0);
    EXPECT_EQ (finish.finished, 0);
}

} // namespace pretty_bool_selector_editor_test
