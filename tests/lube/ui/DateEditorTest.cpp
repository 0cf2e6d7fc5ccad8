/*
 * Opens the pop-up calendars of DateEditor and DateAndTimeEditor in a desktop window and checks
 * what a picked day, a dismissed menu, keys and painting do to the value. The typed fixture runs
 * each test for both editors. The menu opens and closes through the message loop, so tests wait
 * for the calendar to appear or vanish before they check anything. A separate test deletes an
 * editor while its menu is open.
 */
#include "base/vice/CalendarComponent.h"
#include "lube/model/DateAndTimeType.h"
#include "lube/ui/DateAndTimeEditor.h"
#include "tests/lube/ui/ValueProbe.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace date_editor_test
{

// The type is a parameter because both kinds keep their milliseconds in the same way:
// DateType::set and DateType::get serve DateAndTimeType as well.
core::Ref<lube::Value> makeTime (const lube::DateType& type, juce::int64 millis)
{
    core::Ref<lube::Value> value (new lube::Value());
    value->setTypedData (type, [millis] (lube::ValueData& data, bool) { lube::DateType::set (data, millis); });
    return value;
}

juce::Time timeOf (const lube::Value& value)
{
    return juce::Time (lube::DateType::get (value.getData()));
}

/** The editors live in a window, as the pop-up menu opens at them on the screen. */
template <typename Editor>
class DateEditorTest : public testing::Test
{
protected:
    DateEditorTest()
    {
        window.setBounds (100, 100, 240, 40);
        window.addAndMakeVisible (editor);
        editor.setBounds (0, 0, 240, 24);
        // The editor has its place and size before the window goes to the desktop, so the pop-up
        // finds a position on the screen.
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~DateEditorTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        // A dismissed menu closes through the message loop. Waiting here lets it finish while the
        // editor still exists, since the members are destroyed after this body.
        test_support::runMessageLoopUntil ([this] { return editor.getPopupCalendar() == nullptr; });
    }

    const lube::DateType& type()
    {
        return std::is_same_v<Editor, lube::DateAndTimeEditor> ? lube::DateAndTimeType::getInstance() : lube::DateType::getInstance();
    }

    bool waitForPopup() { return test_support::runMessageLoopUntil ([this] { return editor.getPopupCalendar() != nullptr; }); }
    bool waitForClose() { return test_support::runMessageLoopUntil ([this] { return editor.getPopupCalendar() == nullptr; }); }

    // The order of the members matters: the time zone and locale are set before the components are
    // built and restored after they are gone, and the editor is destroyed before the window that
    // shows it.
    test_support::BerlinTimeInCLocale environment;
    juce::Component window;
    Editor editor;
};

using Editors = testing::Types<lube::DateEditor, lube::DateAndTimeEditor>;
TYPED_TEST_SUITE (DateEditorTest, Editors);

TYPED_TEST (DateEditorTest, APickedDayIsStoredAtNoonWhenTheMenuCloses)
{
    auto value = makeTime (this->type(), 1774746000000); // 2026-03-29 03:00, just after the clocks went forward
    // The fixture is a template, so its members are reached through this->.
    this->editor.setSubject (value);
    lube_test::ValueProbe probe (*value);

    EXPECT_TRUE (this->editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (this->waitForPopup());
    auto* calendar = this->editor.getPopupCalendar();
    // juce::Time counts months from 0, so 2 is March. The calendar holds the day at noon, not at
    // the 03:00 of the value.
    EXPECT_EQ (calendar->getSelectedDate(), juce::Time (2026, 2, 29, 12, 0, 0, 0, true));

    // 25 October, when the clocks go back in Berlin. The 08:00 passed in is dropped: the value is
    // stored at 12:00 of that day.
    calendar->setDate (juce::Time (2026, 9, 25, 8, 0, 0, 0, true), true);
    ASSERT_TRUE (this->waitForClose());

    const auto stored = timeOf (*value);
    EXPECT_EQ (value->getType(), &this->type());
    EXPECT_EQ (stored.getYear(), 2026);
    EXPECT_EQ (stored.getMonth(), 9);
    EXPECT_EQ (stored.getDayOfMonth(), 25);
    EXPECT_EQ (stored.getHours(), 12);
    EXPECT_EQ (stored.getMinutes(), 0);
    EXPECT_GE (probe.changes, 1);
}

TYPED_TEST (DateEditorTest, ClosingWithoutAChoiceLeavesTheValueAlone)
{
    // A time of 0 counts as no date, so the calendar opens at today. That proposal must not reach
    // the value unless a day is picked.
    auto value = makeTime (this->type(), 0);
    this->editor.setSubject (value);
    lube_test::ValueProbe probe (*value);

    this->editor.showPopup();
    ASSERT_TRUE (this->waitForPopup());
    const auto today = juce::Time::getCurrentTime();
    const auto* calendar = this->editor.getPopupCalendar();
    EXPECT_EQ (calendar->getSelectedDate().getDayOfMonth(), today.getDayOfMonth());
    EXPECT_EQ (calendar->getDisplayedMonth().getMonth(), today.getMonth());

    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (this->waitForClose());
    EXPECT_EQ (lube::DateType::get (value->getData()), 0);
    EXPECT_EQ (probe.changes, 0);
    EXPECT_EQ (probe.typeChanges, 0);
}

TYPED_TEST (DateEditorTest, OnlyItsKeysOpenThePopupAndOnlyWithASubject)
{
    EXPECT_FALSE (this->editor.keyPressed (juce::KeyPress ('a')));
    // The key counts as handled even without a subject, though no menu opens. Running the posted
    // messages gives a wrongly requested menu the chance to show up before the check.
    EXPECT_TRUE (this->editor.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (this->editor.getPopupCalendar(), nullptr);

    auto value = makeTime (this->type(), 1709204400000);
    this->editor.setSubject (value);
    EXPECT_TRUE (this->editor.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    // The menu is left open; the fixture's destructor dismisses it.
    EXPECT_TRUE (this->waitForPopup());
}

TYPED_TEST (DateEditorTest, PaintsItsValueLikeADropDown)
{
    const auto snapshot = [this] { return this->editor.createComponentSnapshot (this->editor.getLocalBounds()); };
    const auto differIn = [] (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area) {
        // Right and bottom edges are exclusive, and the first differing pixel settles the answer.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;
        return false;
    };

    // Taken before there is a subject, this picture is the reference for both the text and the
    // arrow.
    const auto empty = snapshot();
    auto value = makeTime (this->type(), 1709204400000);
    this->editor.setSubject (value);
    const auto first = snapshot();
    // 40 days on, from 29 February to 9 April 2024, so both day and month differ. The LL is
    // needed, as 40 * 86400000 = 3456000000 does not fit into 32 bits.
    auto later = makeTime (this->type(), 1709204400000 + 40LL * 86400000);
    this->editor.setSubject (later);
    const auto second = snapshot();

    // The value fills the box left of the drop-down's arrow.
    const auto w = this->editor.getWidth(), h = this->editor.getHeight();
    // At 240 by 24 the text area spans x from 1 to 219 and the arrow area starts at 220, so the
    // two meet without overlapping.
    const juce::Rectangle<int> text (1, 1, w - h + 3, h - 2), arrow (w - h + 4, 0, h - 4, h);
    EXPECT_TRUE (differIn (empty, first, text)) << "the value is painted";
    EXPECT_TRUE (differIn (first, second, text)) << "another date paints differently";
    EXPECT_FALSE (differIn (empty, first, arrow)) << "the arrow stays clear of the value";
}

} // namespace date_editor_test

namespace date_editor_test
{

TEST (DateEditorLifetimeTest, AnEditorDeletedWhileItsMenuIsOpenIsForgotten)
{
    juce::Component window;
    window.setBounds (100, 100, 240, 40);
    // Held by pointer, and outside the fixture, so that the editor can be deleted in the middle of
    // the test.
    auto editor = std::make_unique<lube::DateEditor>();
    window.addAndMakeVisible (*editor);
    editor->setBounds (0, 0, 240, 24);
    window.addToDesktop (0);
    window.setVisible (true);

    auto value = makeTime (lube::DateType::getInstance(), 1709204400000);
    editor->setSubject (value);
    editor->showPopup();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return editor->getPopupCalendar() != nullptr; }));
    // Fetched before the editor goes, as the editor is the way to reach it. The open menu keeps
    // the calendar alive after that.
    auto* calendar = editor->getPopupCalendar();
    editor.reset();

    // A day picked after the editor went changes nothing.
    calendar->setDate (juce::Time (2024, 2, 3, 12, 0, 0, 0, true), true);
    // The editor can no longer be asked about its calendar, so the end of the menu is read from
    // the number of modal components.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    EXPECT_EQ (lube::DateType::get (value->getData()), 1709204400000);
}

} // namespace date_editor_test
