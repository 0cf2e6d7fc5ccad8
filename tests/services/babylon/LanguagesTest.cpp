/*
 * Checks how locale strings, language numbers and language names map to each other, and how the
 * system language is picked from environment variables. A parameterised suite feeds locale strings
 * to languageFromLocale, and a plain test sends the code of each language back through it. The
 * SystemLanguage tests change variables that belong to the whole process, so they do it through
 * set(), which remembers the earlier values for TearDown to put back.
 */
#include "services/babylon/Languages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace languages_test
{

struct LocaleCase
{
    const char* locale;
    int language;
};

class LanguageFromLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P (LanguageFromLocale, MapsLanguageAndChineseScript)
{
    EXPECT_EQ (babylon::languageFromLocale (GetParam().locale), GetParam().language) << GetParam().locale;
}

// Chinese needs more than the language part: TW and HK select the traditional script, as does an
// explicit Hant, while CN or a bare "zh" gives the simplified one. "tt_RU" is well formed but
// still yields noLanguage.
INSTANTIATE_TEST_SUITE_P (Locales, LanguageFromLocale, testing::Values (
    LocaleCase { "en_GB.UTF-8", babylon::english },
    LocaleCase { "de_AT.UTF-8@euro", babylon::german },
    LocaleCase { "pt-BR", babylon::portuguese },
    LocaleCase { "ru_RU", babylon::russian },
    LocaleCase { "sv_SE.UTF-8", babylon::swedish },
    LocaleCase { "da", babylon::danish },
    LocaleCase { "el_GR", babylon::greek },
    LocaleCase { "cs_CZ", babylon::czech },
    LocaleCase { "ko_KR", babylon::korean },
    LocaleCase { "ja_JP.eucJP", babylon::japanese },
    LocaleCase { "zh_CN.UTF-8", babylon::chineseSimplified },
    LocaleCase { "zh_TW.UTF-8", babylon::chineseTraditional },
    LocaleCase { "zh_HK", babylon::chineseTraditional },
    LocaleCase { "zh-Hant-HK", babylon::chineseTraditional },
    LocaleCase { "zh", babylon::chineseSimplified },
    LocaleCase { "C.UTF-8", babylon::noLanguage },
    LocaleCase { "POSIX", babylon::noLanguage },
    LocaleCase { "tt_RU", babylon::noLanguage },
    LocaleCase { "", babylon::noLanguage }),
    [] (const testing::TestParamInfo<LocaleCase>& info)
    {
        // GoogleTest accepts only letters, digits and underscores in these names, so "zh-Hant-HK"
        // becomes "zh_Hant_HK". Names must also be unique: adding "pt_BR" beside "pt-BR" would
        // clash.
        auto name = std::string (info.param.locale);
        // The cast matters because isalnum is undefined for negative char values.
        std::replace_if (name.begin(), name.end(), [] (char c) { return ! std::isalnum ((unsigned char) c); }, '_');
        return name.empty() ? std::string ("empty") : name;
    });

TEST (Languages, TableTextsAndCodesRoundTripThroughLocales)
{
    EXPECT_EQ (babylon::languageEnglishName (babylon::russian), "Russian");
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "a" of "ais" would join \xa7.
    EXPECT_EQ (babylon::languageNativeName (babylon::french), juce::String::fromUTF8 ("Fran\xc3\xa7" "ais"));
    EXPECT_EQ (babylon::languageNativeName (babylon::greek), juce::String::fromUTF8 ("\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac"));
    EXPECT_EQ (babylon::languageCode (babylon::noLanguage), "");
    // numLanguages is one past the last language, so it stands for an out-of-range number here and
    // yields an empty text.
    EXPECT_EQ (babylon::languageEnglishName (babylon::numLanguages), "");

    // Two languages that shared a code would fail here, since one code can lead back to only one
    // number.
    for (int language = 0; language < babylon::numLanguages; ++language)
        EXPECT_EQ (babylon::languageFromLocale (babylon::languageCode (language)), language) << language;
}

/** Sets the locale variables for one test and restores them after. */
class SystemLanguage : public testing::Test
{
protected:
    void TearDown() override
    {
        for (const auto& [name, value] : saved)
        {
            // No value means the variable did not exist before, which differs from an empty one,
            // so it is removed instead of set to "".
            if (value.has_value())
                setenv (name.c_str(), value->c_str(), 1);
            else
                unsetenv (name.c_str());
        }
    }

    void set (const std::string& name, const char* value)
    {
        // Only the first change of a name is saved. A second set ("LANGUAGE", ...) would otherwise
        // record the test's own value as the one to restore.
        if (saved.count (name) == 0)
        {
            // The text is copied into a string at once, since the pointer from getenv may go stale
            // when setenv runs below.
            const auto* old = std::getenv (name.c_str());
            saved[name] = old != nullptr ? std::optional<std::string> (old) : std::nullopt;
        }

        if (value != nullptr)
            setenv (name.c_str(), value, 1);
        else
            unsetenv (name.c_str());
    }

    std::map<std::string, std::optional<std::string>> saved;
};

TEST_F (SystemLanguage, LanguageListComesFirstThenTheFirstLocaleVariableSet)
{
    // "tt" is passed over as unknown and "nl" wins, ahead of both "fr" and LC_ALL.
    set ("LANGUAGE", "tt:nl:fr");
    set ("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ (babylon::systemLanguage(), babylon::dutch);

    set ("LANGUAGE", nullptr);
    EXPECT_EQ (babylon::systemLanguage(), babylon::german);

    set ("LC_ALL", nullptr);
    set ("LC_MESSAGES", "ja_JP.UTF-8");
    set ("LANG", "it_IT.UTF-8");
    EXPECT_EQ (babylon::systemLanguage(), babylon::japanese);

    // An empty variable counts as not set, so the choice moves on to LANG.
    set ("LC_MESSAGES", "");
    EXPECT_EQ (babylon::systemLanguage(), babylon::italian);

    set ("LANG", "C.UTF-8");
    EXPECT_EQ (babylon::systemLanguage(), babylon::noLanguage);

    set ("LANG", nullptr);
    EXPECT_EQ (babylon::systemLanguage(), babylon::noLanguage);
}

TEST_F (SystemLanguage, DatesAndTimesFollowTheTimeLocale)
{
    // LC_ALL overrides the other locale variables, which fixes the date format whatever the
    // machine uses.
    set ("LC_ALL", "C");
    // JUCE counts months from zero, so 2 is March. The final true reads the fields as local time.
    const juce::Time time (2024, 2, 9, 7, 5, 3, 0, true); // 9 March 2024, a Saturday

    EXPECT_EQ (babylon::formatShortDate (time), "03/09/24");
    EXPECT_EQ (babylon::formatLongDate (time), "Saturday  9 March 2024");
    EXPECT_EQ (babylon::formatTime (time, false), "07:05:03");
    EXPECT_EQ (babylon::formatTime (time, true), "07:05");
}

} // namespace languages_test
