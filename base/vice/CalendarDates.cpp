/*
 * Builds each result through dayAtNoon, which leaves rollover to juce::Time.
 */
#include "base/vice/CalendarDates.h"

namespace vice::calendar_dates
{

juce::Time dayAtNoon (int year, int month, int day)
{
    return juce::Time (year, month, day, 12, 0, 0, 0, true);
}

juce::Time noonOf (juce::Time time)
{
    return dayAtNoon (time.getYear(), time.getMonth(), time.getDayOfMonth());
}

juce::Time firstOfMonth (juce::Time time)
{
    return dayAtNoon (time.getYear(), time.getMonth(), 1);
}

// The sum may leave the month: 31 January plus 1 is day 32, hence 1 February, and day 0 is the
// last of the previous month.
juce::Time addDays (juce::Time day, int days)
{
    return dayAtNoon (day.getYear(), day.getMonth(), day.getDayOfMonth() + days);
}

juce::Time inEveryYear (juce::Time day)
{
    return dayAtNoon (1000, day.getMonth(), day.getDayOfMonth());
}

} // namespace vice::calendar_dates
