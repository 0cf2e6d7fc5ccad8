#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <vector>

namespace vice
{

/** The appearance and names that calendars share. Dates are juce::Time values at 12:00 local time;
    a date in the year 1000 stands for that day in every year. Message thread only. */
class CalendarResources
{
public:
    struct DayLook
    {
        juce::String description;
        juce::Colour textColour;
        juce::Colour backgroundColour;
    };

    struct Period
    {
        juce::Time start;
        juce::Time end;
        DayLook look;
    };

    /** Month and day names in the language of the user's time locale. */
    CalendarResources();

    /** The instance that the program's calendars share, made on first use. */
    static CalendarResources& getInstance();

    /** 0 = Sunday to 6 = Saturday, as juce::Time::getDayOfWeek. */
    int firstDayOfWeek = 0;

    /** (text colour, background colour) by day of week. */
    std::array<std::pair<juce::Colour, juce::Colour>, 7> weekdayColours;

    std::map<juce::Time, DayLook> specialDates;
    std::vector<Period> periods;
    std::array<juce::String, 7> dayNames;
    std::array<juce::String, 12> monthNames;

    /** The colours and description of a day: a special date laid over the periods that hold the
        day (the last one's colours win), else the colours of its weekday. */
    DayLook lookUpDay (juce::Time day) const;

private:
    JUCE_LEAK_DETECTOR (CalendarResources)
};

} // namespace vice
