#pragma once

#include <juce_core/juce_core.h>

/** Dates and times in the user's formats, read from the C library's time locale (LC_TIME, else LANG)
    of the environment without touching the process-wide locale. Any thread. */
namespace vice
{

/** The date in the short form of the user's time locale; empty when the time cannot be formatted. */
juce::String formatShortDate (juce::Time time);

/** The date with day and month names, in the language of the user's time locale. */
juce::String formatLongDate (juce::Time time);

/** The time of day in the user's format, without the seconds when asked. */
juce::String formatTime (juce::Time time, bool withoutSeconds);

/** The month's full name (0 = January to 11) in the user's language; empty outside 0 to 11. */
juce::String monthName (int month);

/** The weekday's abbreviated name (0 = Sunday to 6) in the user's language; empty outside 0 to 6. */
juce::String shortDayName (int dayOfWeek);

} // namespace vice
