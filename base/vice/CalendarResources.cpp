/*
 * Holds the names, colours, special dates and periods that calendars draw from, and merges them
 * into one look per day in lookUpDay.
 */
#include "base/vice/CalendarResources.h"

#include "base/vice/CalendarDates.h"
#include "base/vice/LocalTimeTexts.h"

namespace vice
{

CalendarResources::CalendarResources()
{
    weekdayColours.fill ({ juce::Colours::black, juce::Colours::transparentWhite });

    for (int day = 0; day < 7; ++day)
        dayNames[(size_t) day] = shortDayName (day);

    for (int month = 0; month < 12; ++month)
        monthNames[(size_t) month] = monthName (month);
}

CalendarResources& CalendarResources::getInstance()
{
    static CalendarResources instance;
    return instance;
}

CalendarResources::DayLook CalendarResources::lookUpDay (juce::Time day) const
{
    const auto noon = calendar_dates::noonOf (day);
    const auto everyYear = calendar_dates::inEveryYear (noon);

    // Keys match only if stored at exactly noon. An entry for the exact date beats one for every
    // year.
    auto special = specialDates.find (noon);

    if (special == specialDates.end())
        special = specialDates.find (everyYear);

    DayLook look;
    const Period* lastPeriod = nullptr;

    if (special != specialDates.end())
        look.description = special->second.description;

    for (const auto& period : periods)
    {
        const auto start = calendar_dates::noonOf (period.start);
        const auto end = calendar_dates::noonOf (period.end);
        // Both ends are included. A period from 24 to 26 December 1000 holds 25 December 2024,
        // because that day is also tested as 25 December 1000.
        const auto holds = [&] (juce::Time d) { return start <= d && d <= end; };

        if (! holds (noon) && ! holds (everyYear))
            continue;

        // Overwritten on each match, so the last matching period supplies the colours, while the
        // first text found, the special date's before any period's, stays as description.
        lastPeriod = &period;

        if (look.description.isEmpty())
            look.description = period.look.description;
    }

    if (special != specialDates.end() && lastPeriod != nullptr)
    {
        // The special colour is blended over the period's, so a partly transparent one lets the
        // period show through.
        look.textColour = lastPeriod->look.textColour.overlaidWith (special->second.textColour);
        look.backgroundColour = lastPeriod->look.backgroundColour.overlaidWith (special->second.backgroundColour);
    }
    else if (special != specialDates.end())
    {
        look.textColour = special->second.textColour;
        look.backgroundColour = special->second.backgroundColour;
    }
    else if (lastPeriod != nullptr)
    {
        look.textColour = lastPeriod->look.textColour;
        look.backgroundColour = lastPeriod->look.backgroundColour;
    }
    else
    {
        const auto& colours = weekdayColours[(size_t) noon.getDayOfWeek()];
        look.textColour = colours.first;
        look.backgroundColour = colours.second;
    }

    return look;
}

} // namespace vice
