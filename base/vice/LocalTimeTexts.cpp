#include "base/vice/LocalTimeTexts.h"

#include "base/vice/TextUtilities.h"

#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace vice
{

namespace local_time_texts_detail
{

/** Formats the broken-down time with the format that makeFormat gives for the user's time locale;
    empty when there is no locale. The bytes are in the locale's own character set, so they are
    decoded strictly: a locale that is not UTF-8 cannot smuggle malformed text into a string. */
template <typename MakeFormat>
juce::String formatFields (const std::tm& fields, MakeFormat&& makeFormat)
{
    auto locale = newlocale (LC_TIME_MASK, "", nullptr);

    if (locale == nullptr)
        locale = newlocale (LC_TIME_MASK, "C", nullptr);

    if (locale == nullptr)
        return {};

    char buffer[256];
    const auto length = strftime_l (buffer, sizeof (buffer), makeFormat (locale).toRawUTF8(), &fields, locale);
    freelocale (locale);
    return stringFromUtf8 (buffer, length);
}

template <typename MakeFormat>
juce::String formatLocalTime (juce::Time time, MakeFormat&& makeFormat)
{
    const auto seconds = (std::time_t) (time.toMilliseconds() / 1000);
    std::tm fields {};

    if (localtime_r (&seconds, &fields) == nullptr)
        return {};

    return formatFields (fields, std::forward<MakeFormat> (makeFormat));
}

juce::String localeItem (locale_t locale, nl_item item)
{
    const char* text = nl_langinfo_l (item, locale);
    return stringFromUtf8 (text, std::strlen (text));
}

} // namespace local_time_texts_detail

juce::String formatShortDate (juce::Time time)
{
    return local_time_texts_detail::formatLocalTime (time, [] (locale_t locale)
                                                     { return local_time_texts_detail::localeItem (locale, D_FMT); });
}

juce::String formatLongDate (juce::Time time)
{
    return local_time_texts_detail::formatLocalTime (time, [] (locale_t) { return juce::String ("%A %e %B %Y"); });
}

juce::String formatTime (juce::Time time, bool withoutSeconds)
{
    return local_time_texts_detail::formatLocalTime (time, [withoutSeconds] (locale_t locale)
    {
        auto format = local_time_texts_detail::localeItem (locale, T_FMT);

        if (! withoutSeconds)
            return format;

        // Spell out the shorthands that hide the seconds, then drop the seconds with their separator.
        format = format.replace ("%r", local_time_texts_detail::localeItem (locale, T_FMT_AMPM))
                       .replace ("%T", "%H:%M:%S");
        return format.replace (":%S", "").replace (".%S", "").replace ("%S", "");
    });
}

juce::String monthName (int month)
{
    if (month < 0 || month > 11)
        return {};

    std::tm fields {};
    fields.tm_mon = month;
    fields.tm_mday = 1;
    fields.tm_year = 100;
    return local_time_texts_detail::formatFields (fields, [] (locale_t) { return juce::String ("%B"); });
}

juce::String shortDayName (int dayOfWeek)
{
    if (dayOfWeek < 0 || dayOfWeek > 6)
        return {};

    std::tm fields {};
    fields.tm_wday = dayOfWeek;
    return local_time_texts_detail::formatFields (fields, [] (locale_t) { return juce::String ("%a"); });
}

} // namespace vice
