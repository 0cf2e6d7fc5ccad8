#pragma once

#include <juce_core/juce_core.h>

namespace babylon
{

/** The interface languages, by language index (0 English ... 17 Japanese; -1 none). */
enum : int
{
    noLanguage = -1,
    english = 0, french, german, spanish, italian, dutch, russian, portuguese, swedish, danish,
    turkish, greek, hungarian, czech, chineseSimplified, chineseTraditional, korean, japanese,
    numLanguages
};

/** Any thread. The language's code (ISO 639-1, with the script for the two Chinese forms);
    empty for an index outside the table. */
juce::String languageCode (int language);

/** Any thread. The language's name in English; empty outside the table. */
juce::String languageEnglishName (int language);

/** Any thread. The language's name in itself; empty outside the table. */
juce::String languageNativeName (int language);

/** Any thread. The language of a POSIX locale or language-tag text ("de_AT.UTF-8", "zh_TW", "pt-BR");
    -1 for "C", "POSIX" and languages that are not in the table. */
int languageFromLocale (const juce::String& locale);

/** Any thread. The user's interface language: the first entry of LANGUAGE that is in the table, else
    the locale that LC_ALL, LC_MESSAGES or LANG names (the first one set); -1 when none applies. */
int systemLanguage();

/** Any thread. The date in the short form of the user's time locale (LC_TIME); empty when the time
    cannot be formatted. */
juce::String formatShortDate (juce::Time time);

/** Any thread. The date with day and month names, in the language of the user's time locale. */
juce::String formatLongDate (juce::Time time);

/** Any thread. The time of day in the user's format, without the seconds when asked. */
juce::String formatTime (juce::Time time, bool withoutSeconds);

} // namespace babylon
