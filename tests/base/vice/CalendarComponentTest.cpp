/*
 * Exercises vice::CalendarComponent, whose day cells form six rows of seven around the shown
 * month. Every test gets its own resources, calendar and listener that records notifications in
 * order. Dates are compared as local noon, so equality means the same day at the same hour. Tests
 * that alter the resources call refresh() before they look at the cells. Mouse and key events are
 * handed straight to the cells, labels and editor, and the message loop runs only where the
 * reaction is posted.
 */
#include "base/vice/CalendarComponent.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace calendar_component_test
{

// Months count from 0, as in juce::Time, so 2 is March. Noon keeps the day unchanged when the
// clocks move by an hour. A day past the end of the month rolls over into the next one, which the
// daylight saving test relies on.
juce::Time noon (int year, int month, int day)
{
    return juce::Time (year, month, day, 12, 0, 0, 0, true);
}

/** Records the calendar's notifications in order, and vetoes when told. */
struct Recorder : public vice::CalendarComponentListener
{
    void selectionChanged (vice::CalendarComponent&) override { events.add ("selection"); }
    void monthChanged (vice::CalendarComponent&) override     { events.add ("month"); }
    void yearChanged (vice::CalendarComponent&) override      { events.add ("year"); }
    void dayClicked (vice::CalendarComponent&, vice::ColouredTextComponent&, const juce::MouseEvent&) override { events.add ("clicked"); }
    // Being asked leaves no entry in events, so the recorded order holds notifications only.
    bool canChangeMonth (vice::CalendarComponent&, juce::Time) override { return allowMonth; }
    bool canChangeYear (vice::CalendarComponent&, juce::Time) override  { return allowYear; }

    juce::StringArray events;
    bool allowMonth = true;
    bool allowYear = true;
};

class CalendarComponentTest : public testing::Test
{
protected:
    CalendarComponentTest()
    {
        calendar.setSize (280, 180);
        calendar.addListener (&recorder);
    }

    // The recorder is declared after the calendar and is therefore destroyed first. Removing it
    // here keeps the calendar from holding a pointer to a dead listener.
    ~CalendarComponentTest() override { calendar.removeListener (&recorder); }

    // Declared first, so that time zone and locale are in force while the resources and the
    // calendar are built and until both are destroyed.
    test_support::BerlinTimeInCLocale environment;
    vice::CalendarResources resources;
    vice::CalendarComponent calendar { "calendar", resources };
    Recorder recorder;
};

TEST_F (CalendarComponentTest, DaysStayAtNoonAcrossDaylightSavingChanges)
{
    // The clocks go forward on 29 March 2026 and back on 25 October 2026.
    for (const auto month : { 2, 9 })
    {
        calendar.setDate (noon (2026, month, 15), false);

        // Cell i is row i / 7, column i % 7, for 42 cells in all.
        for (int i = 0; i < 42; ++i)
        {
            const auto date = calendar.getDayCell (i / 7, i % 7).date;
            EXPECT_EQ (date.getHours(), 12) << date.toString (true, true);
            EXPECT_EQ (date.getMinutes(), 0);

            if (i > 0)
            {
                const auto previous = calendar.getDayCell ((i - 1) / 7, (i - 1) % 7).date;
                // Steps by calendar day instead of adding 24 hours, because noon to noon is 23 or
                // 25 hours across a clock change. 28 February plus one gives 29 February, which
                // rolls over to 1 March 2026.
                EXPECT_EQ (noon (previous.getYear(), previous.getMonth(), previous.getDayOfMonth() + 1), date);
            }
        }
    }
}

TEST_F (CalendarComponentTest, TheFirstCellIsTheFirstDayOfTheWeekOnOrBeforeTheFirst)
{
    struct Case
    {
        // 0 stands for Sunday, matching the index into dayNames. With 1, the grid for March 2026
        // goes back six days from Sunday the 1st to Monday 23 February. With 6, February 2024 goes
        // back five days from Thursday the 1st to Saturday 27 January.
        int firstDayOfWeek;
        juce::Time month;
        juce::Time firstCell;
    };

    // 1 March 2026 is a Sunday; 1 February 2024 a Thursday.
    const Case cases[] = {
        { 0, noon (2026, 2, 1), noon (2026, 2, 1) },
        { 1, noon (2026, 2, 1), noon (2026, 1, 23) },
        { 1, noon (2024, 1, 1), noon (2024, 0, 29) },
        { 6, noon (2024, 1, 1), noon (2024, 0, 27) },
    };

    for (const auto& c : cases)
    {
        resources.firstDayOfWeek = c.firstDayOfWeek;
        calendar.setDate (c.month, false);
        calendar.refresh();
        EXPECT_EQ (calendar.getDayCell (0, 0).date, c.firstCell) << c.firstDayOfWeek;
        // The headings must shift together with the dates, or the days would stand under the wrong
        // names.
        EXPECT_EQ (calendar.getWeekdayCell (0).text, resources.dayNames[(size_t) c.firstDayOfWeek]);
    }
}

TEST_F (CalendarComponentTest, NamesComeFromTheTimeLocale)
{
    const vice::CalendarResources fromLocale;
    EXPECT_EQ (fromLocale.monthNames[0], "January");
    EXPECT_EQ (fromLocale.monthNames[11], "December");
    EXPECT_EQ (fromLocale.dayNames[0], "Sun");
    EXPECT_EQ (fromLocale.dayNames[6], "Sat");
}

TEST_F (CalendarComponentTest, PressingAGreyedDayOfTheNextMonthShowsAndSelectsIt)
{
    calendar.setDate (noon (2025, 11, 10), true);
    recorder.events.clear();

    auto& cell = calendar.getDayCell (5, 6);
    // A copy, because the press changes the shown month and with it the dates in the cells.
    const auto picked = cell.date;
    // 1 December 2025 is a Monday, so the grid starts on Sunday 30 November, and its last cell, 41
    // days later, is 10 January.
    ASSERT_EQ (picked, noon (2026, 0, 10));
    cell.mouseDown (test_support::mouseEventOn (cell));

    // Going from December to January changes both year and month. Both are told before the
    // selection, and the click comes last.
    EXPECT_EQ (recorder.events, juce::StringArray ({ "year", "month", "selection", "clicked" }));
    EXPECT_EQ (calendar.getDisplayedMonth(), noon (2026, 0, 1));
    EXPECT_EQ (calendar.getSelectedDate(), picked);
    ASSERT_NE (calendar.getSelectedCell(), nullptr);
    EXPECT_TRUE (calendar.getSelectedCell()->highlighted);
}

TEST_F (CalendarComponentTest, PressingADayOfTheShownMonthSelectsIt)
{
    calendar.setDate (noon (2026, 2, 10), true);
    recorder.events.clear();
    // The cell of 10 March, which must lose its highlight when another day is picked.
    auto* before = calendar.getSelectedCell();
    // March 2026 starts on the first cell, so row 3, column 0 is cell 21, the 22nd.
    auto& cell = calendar.getDayCell (3, 0);

    cell.mouseDown (test_support::mouseEventOn (cell));
    EXPECT_EQ (recorder.events, juce::StringArray ({ "selection", "clicked" }));
    EXPECT_EQ (calendar.getSelectedDate(), noon (2026, 2, 22));
    EXPECT_FALSE (before->highlighted);

    // Leaving the selected day keeps its outline; leaving another removes it.
    cell.mouseExit (test_support::mouseEventOn (cell));
    EXPECT_TRUE (cell.highlighted);
    auto& other = calendar.getDayCell (3, 1);
    other.mouseEnter (test_support::mouseEventOn (other));
    EXPECT_TRUE (other.highlighted);
    other.mouseExit (test_support::mouseEventOn (other));
    EXPECT_FALSE (other.highlighted);
}

TEST_F (CalendarComponentTest, AVetoKeepsTheMonthForButtonsWheelAndDates)
{
    calendar.setDate (noon (2026, 2, 10), true);
    recorder.allowMonth = false;

    calendar.getNextMonthButton().triggerClick();
    // triggerClick() only posts the click. Without running the messages, the check below would
    // pass before the button had done anything.
    ASSERT_TRUE (test_support::runPostedMessages());
    auto& month = calendar.getMonthLabel();
    month.mouseWheelMove (test_support::mouseEventOn (month), juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
    calendar.setDate (noon (2026, 5, 1), true);

    // The refused setDate() must leave the selection alone too, not just the shown month.
    EXPECT_EQ (calendar.getDisplayedMonth(), noon (2026, 2, 1));
    EXPECT_EQ (calendar.getSelectedDate(), noon (2026, 2, 10));
}

TEST_F (CalendarComponentTest, MonthsAndYearsWrap)
{
    struct Case
    {
        bool isYear;
        int requested;
        int shown;
    };

    // Out of range values jump to the opposite end and do not wrap by the distance: 5000 gives
    // 1600 just as 3001 does, and 0 gives 3000 just as 1599 does.
    const Case cases[] = { { false, 12, 0 }, { false, -1, 11 }, { true, 5000, 1600 }, { true, 0, 3000 }, { true, 1599, 3000 }, { true, 3001, 1600 } };

    for (const auto& c : cases)
    {
        if (c.isYear)
            calendar.setYear (c.requested);
        else
            calendar.setMonth (c.requested);

        const auto shown = c.isYear ? calendar.getDisplayedMonth().getYear() : calendar.getDisplayedMonth().getMonth();
        EXPECT_EQ (shown, c.shown) << c.requested;
    }

    // The last case left the year at 1600, and the label has to follow.
    EXPECT_EQ (calendar.getYearLabel().text, "1600");
}

TEST_F (CalendarComponentTest, TheYearEditorTakesATypedYearOnReturnAndDropsItOnEscape)
{
    calendar.setYear (2026);
    auto& year = calendar.getYearLabel();
    auto& editor = calendar.getYearEditor();

    year.mouseDoubleClick (test_support::mouseEventOn (year, {}, 2));
    EXPECT_TRUE (editor.isVisible());
    EXPECT_EQ (editor.getText(), "2026");

    editor.setText ("1999x");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // The editor closes through the message loop, so the year is read only once it is hidden.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! editor.isVisible(); }));
    EXPECT_EQ (calendar.getDisplayedMonth().getYear(), 2026);

    year.mouseDoubleClick (test_support::mouseEventOn (year, {}, 2));
    // A typed year goes through the same wrapping as setYear(): 0 is below the range and becomes
    // 3000.
    editor.setText ("0");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! editor.isVisible(); }));
    EXPECT_EQ (calendar.getDisplayedMonth().getYear(), 3000);
}

TEST_F (CalendarComponentTest, SpecialDatesAndPeriodsColourTheirDays)
{
    const auto red = juce::Colours::red, blue = juce::Colours::blue.withAlpha (0.5f);
    // The key's year is 1000, yet the entry is found on 17 March in both 2026 and 2030: only month
    // and day count.
    resources.specialDates[noon (1000, 2, 17)] = { "every year", red, red };
    // Covers the 16th and also the 17th, so that one day has a special date and a period at once.
    resources.periods.push_back ({ noon (2026, 2, 16), noon (2026, 2, 18), { "period", blue, blue } });
    calendar.setDate (noon (2026, 2, 1), false);
    calendar.refresh();

    // March 2026 starts on the first cell: day d is cell d - 1.
    const auto& special = calendar.getDayCell (16 / 7, 16 % 7);
    EXPECT_EQ (special.description, "every year");
    // The special date is laid over the period. Its red is opaque and hides the blue, and its
    // description is the one shown.
    EXPECT_EQ (special.backgroundColour, blue.overlaidWith (red));

    const auto& periodOnly = calendar.getDayCell (15 / 7, 15 % 7);
    EXPECT_EQ (periodOnly.description, "period");
    EXPECT_EQ (periodOnly.backgroundColour, blue);

    // Years later the special date still colours its day; the period does not recur.
    calendar.setDate (noon (2030, 2, 1), false);

    // Searches by date because March 2030 starts on a Friday, so the cell numbers used above do
    // not apply.
    for (int i = 0; i < 42; ++i)
    {
        const auto& cell = calendar.getDayCell (i / 7, i % 7);

        if (cell.date == noon (2030, 2, 17))
        {
            EXPECT_EQ (cell.backgroundColour, red);
        }
        else if (cell.date == noon (2030, 2, 16))
        {
            EXPECT_TRUE (cell.description.isEmpty());
        }
    }
}

TEST_F (CalendarComponentTest, DaysOfOtherMonthsShowAFifthOfTheirAlpha)
{
    // Opaque colours for every weekday, so that any lower alpha comes from the dimming alone: 255
    // / 5 = 51.
    resources.weekdayColours.fill ({ juce::Colours::black, juce::Colours::white });
    calendar.setDate (noon (2024, 1, 10), false);
    calendar.refresh();

    // With weeks starting on Sunday this is 28 January 2024, while the cell one row down is 4
    // February, in the shown month.
    const auto& before = calendar.getDayCell (0, 0);
    ASSERT_EQ (before.date.getMonth(), 0);
    EXPECT_EQ (before.textColour.getAlpha(), 51);
    EXPECT_EQ (before.backgroundColour.getAlpha(), 51);
    EXPECT_EQ (calendar.getDayCell (1, 0).textColour.getAlpha(), 255);
}

TEST_F (CalendarComponentTest, TheLayoutFollowsTheSize)
{
    calendar.setSize (300, 200);
    // Integer division: 192 / 9 = 21. The first day row therefore starts at 4 + 42 = 46, and its
    // cells are 260 / 7 = 37 wide.
    const auto a = (200 - 2 * 4) / 9;
    EXPECT_EQ (calendar.getDayCell (0, 0).getBounds(), juce::Rectangle<int> (20, 4 + 2 * a, (300 - 40) / 7, a));
    EXPECT_EQ (calendar.getYearLabel().getBounds(), juce::Rectangle<int> (20 + a, 4, 2 * a, a));
}

} // namespace calendar_component_test
