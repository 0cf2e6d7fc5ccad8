#include "lube/model/PrettyBoolType.h"
#include "lube/ui/PrettyBoolTypeEditor.h"
#include "tests/lube/ui/ValueProbe.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace logic_value_editor_test
{

using lube_test::makeBool;
using lube_test::makeValue;

/** Counts the button's own click messages. */
struct ClickCounter : public juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

/** Clicks the button as the user would and lets the posted click run. */
void click (juce::Button& button)
{
    button.triggerClick();
    EXPECT_TRUE (test_support::runPostedMessages());
}

TEST (LogicValueEditor, AcceptsValuesThatReadAsLogic)
{
    lube::LogicValueEditor logic;
    lube::PrettyBoolType::Editor pretty;

    EXPECT_TRUE (logic.setSubject (makeValue (true)));
    EXPECT_TRUE (logic.setSubject (makeBool<lube::PrettyBoolType> (true)));
    EXPECT_FALSE (logic.setSubject (makeValue (juce::String ("true"))));

    EXPECT_FALSE (pretty.setSubject (makeValue (true)));
    EXPECT_TRUE (pretty.setSubject (makeBool<lube::PrettyBoolType> (true)));
}

TEST (LogicValueEditor, ShowsItsValueQuietlyAndOnlyWhileAttached)
{
    lube::LogicValueEditor editor;
    ClickCounter counter;
    editor.juce::Button::addListener (&counter);
    EXPECT_FALSE (editor.isEnabled());
    EXPECT_FALSE (editor.getToggleState());

    const auto value = makeValue (true);
    lube_test::ValueProbe probe (*value);
    ASSERT_TRUE (editor.setSubject (value));
    EXPECT_TRUE (editor.isEnabled());
    EXPECT_TRUE (editor.getToggleState());

    value->setBool (false);
    EXPECT_FALSE (editor.getToggleState());
    value->setBool (true);

    editor.clearSubject();
    EXPECT_FALSE (editor.isEnabled());
    EXPECT_FALSE (editor.getToggleState());
    EXPECT_EQ (counter.clicks, 0);
    EXPECT_EQ (probe.changes, 2);
    editor.juce::Button::removeListener (&counter);
}

TEST (LogicValueEditor, AClickStoresTheNewStateWithoutFinishing)
{
    lube::LogicValueEditor editor;
    const auto value = makeValue (true);
    editor.setSubject (value);
    lube_test::ValueProbe probe (*value);
    lube_test::FinishProbe finish (editor);

    click (editor);
    EXPECT_FALSE (value->getBool());
    EXPECT_EQ (probe.changes, 1);
    EXPECT_EQ (finish.finished, 0);
}

TEST (LogicValueEditor, IgnoresAClickThatMatchesTheValue)
{
    lube::LogicValueEditor editor;
    const auto value = makeValue (true);
    editor.setSubject (value);
    lube_test::ValueProbe probe (*value);

    // The button shows off, the value is on: the click turns the button on, as the value is.
    editor.setToggleState (false, juce::dontSendNotification);
    click (editor);
    EXPECT_TRUE (editor.getToggleState());
    EXPECT_EQ (probe.changes, 0);
}

TEST (LogicValueEditor, WithoutValueClicksChangeNothing)
{
    lube::LogicValueEditor editor;
    const auto value = makeValue (true);
    editor.setSubject (value);
    editor.clearSubject();
    lube_test::ValueProbe probe (*value);

    editor.setEnabled (true);
    click (editor);
    EXPECT_EQ (probe.changes, 0);
    EXPECT_TRUE (value->getBool());
}

} // namespace logic_value_editor_test
