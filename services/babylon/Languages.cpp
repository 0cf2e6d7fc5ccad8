/*
 * Translates between language indexes, codes, names and locale texts by means of one fixed table.
 * Lookups by index go through a bounds check and yield an empty text outside the table. In the
 * other direction, systemLanguage reads the environment and passes what it finds to
 * languageFromLocale, which returns an index or noLanguage. The date and time functions are
 * separate and merely forward.
 */
#include "services/babylon/Languages.h"

#include "base/vice/LocalTimeTexts.h"
#include "base/vice/TextUtilities.h"

#include <array>
#include <cstdlib>

namespace babylon
{

namespace languages_detail
{

struct LanguageRow
{
    const char* code;
    const char* englishName;
    const char* nativeName;
};

// A row's position is its language index, so the order must match the enum in the header; a new
// language needs an enumerator and a row at the same place. Some literals are split because a hex
// escape swallows following hex digits: without the break, the "a" of "ais" would join \xa7.
constexpr std::array<LanguageRow, numLanguages> table { {
    { "en", "English", "English" },
    { "fr", "French", "Fran\xc3\xa7" "ais" },
    { "de", "German", "Deutsch" },
    { "es", "Spanish", "Espa\xc3\xb1ol" },
    { "it", "Italian", "Italiano" },
    { "nl", "Dutch", "Nederlands" },
    { "ru", "Russian", "\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9" },
    { "pt", "Portuguese", "Portugu\xc3\xaas" },
    { "sv", "Swedish", "Svenska" },
    { "da", "Danish", "Dansk" },
    { "tr", "Turkish", "T\xc3\xbcrk\xc3\xa7" "e" },
    { "el", "Greek", "\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac" },
    { "hu", "Hungarian", "Magyar" },
    { "cs", "Czech", "\xc4\x8d" "e\xc5\xa1tina" },
    { "zh-Hans", "Chinese Simplified", "\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87" },
    { "zh-Hant", "Chinese Traditional", "\xe7\xb9\x81\xe9\xab\x94\xe4\xb8\xad\xe6\x96\x87" },
    { "ko", "Korean", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4" },
    { "ja", "Japanese", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e" },
} };

const LanguageRow* rowOf (int language)
{
    return language >= 0 && language < numLanguages ? &table[(size_t) language] : nullptr;
}

// The column arrives as a pointer to member, so the three public lookups share one bounds check
// and one UTF-8 decoding.
juce::String columnOf (int language, const char* LanguageRow::*column)
{
    const auto* row = rowOf (language);
    return row != nullptr ? juce::String::fromUTF8 (row->*column) : juce::String();
}

/** Traditional characters are the written form of Taiwan, Hong Kong and Macao. */
bool isTraditionalChinese (const juce::String& region)
{
    return region.equalsIgnoreCase ("hant") || region.equalsIgnoreCase ("tw")
        || region.equalsIgnoreCase ("hk") || region.equalsIgnoreCase ("mo");
}

} // namespace languages_detail

juce::String languageCode (int language)        { return languages_detail::columnOf (language, &languages_detail::LanguageRow::code); }
juce::String languageEnglishName (int language) { return languages_detail::columnOf (language, &languages_detail::LanguageRow::englishName); }
juce::String languageNativeName (int language)  { return languages_detail::columnOf (language, &languages_detail::LanguageRow::nativeName); }

int languageFromLocale (const juce::String& locale)
{
    // ll[_CC][.codeset][@modifier], or a language tag ll[-Script][-CC].
    const auto name = locale.upToFirstOccurrenceOf (".", false, false).upToFirstOccurrenceOf ("@", false, false);
    // Cutting at both separators handles either form: "pt_BR" and "pt-BR" both leave "pt".
    const auto language = name.upToFirstOccurrenceOf ("_", false, false).upToFirstOccurrenceOf ("-", false, false);
    // The extra 1 skips the separator. "zh-Hant-TW" leaves "Hant-TW", and a bare "de" leaves an
    // empty text.
    const auto region = name.substring (language.length() + 1);

    // Chinese is settled here because its table codes carry a script and would never equal a bare
    // "zh". One traditional tag in any position is enough: "zh_TW" gives chineseTraditional, while
    // "zh" and "zh_CN" give chineseSimplified.
    if (language.equalsIgnoreCase ("zh"))
    {
        const auto tags = juce::StringArray::fromTokens (region, "_-", "");

        for (const auto& tag : tags)
            if (languages_detail::isTraditionalChinese (tag))
                return chineseTraditional;

        return chineseSimplified;
    }

    for (int i = 0; i < numLanguages; ++i)
        if (language.isNotEmpty() && languageCode (i).equalsIgnoreCase (language))
            return i;

    return noLanguage;
}

int systemLanguage()
{
    const auto variable = [] (const char* name) { return *vice::textFromOutside (std::getenv (name), vice::InvalidUtf8::replace); };

    // LANGUAGE is a colon-separated list in order of preference. Entries without a table row are
    // passed over, so "eo:de_AT" gives german.
    for (const auto& entry : juce::StringArray::fromTokens (variable ("LANGUAGE"), ":", ""))
        if (const auto language = languageFromLocale (entry); language != noLanguage)
            return language;

    // The first variable that is set decides, even when its language is not in the table: with
    // LC_ALL=C and LANG=fr_FR the result is noLanguage, and LANG is not consulted.
    for (const auto* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        if (const auto value = variable (name); value.isNotEmpty())
            return languageFromLocale (value);

    return noLanguage;
}

// These three take no language index, so the interface language has no part in the result.
juce::String formatShortDate (juce::Time time)                 { return vice::formatShortDate (time); }
juce::String formatLongDate (juce::Time time)                  { return vice::formatLongDate (time); }
juce::String formatTime (juce::Time time, bool withoutSeconds) { return vice::formatTime (time, withoutSeconds); }

} // namespace babylon
