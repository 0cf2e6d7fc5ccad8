#pragma once

#include <juce_core/juce_core.h>

/** Calendar days as juce::Time values at 12:00 local time. Days are counted in calendar fields, not
    in 24-hour steps, so a daylight-saving change never moves a day off noon. Any thread. */
namespace vice::calendar_dates
{

/** The day (month 0 to 11; days beyond the month roll over) at noon local time. */
juce::Time dayAtNoon (int year, int month, int day);

/** The same day at noon. */
juce::Time noonOf (juce::Time time);

/** The first of the time's month at noon. */
juce::Time firstOfMonth (juce::Time time);

/** The day the given number of days later (earlier when negative), at noon. */
juce::Time addDays (juce::Time day, int days);

/** The same month and day in the year 1000, which stands for every year. */
juce::Time inEveryYear (juce::Time day);

} // namespace vice::calendar_dates
