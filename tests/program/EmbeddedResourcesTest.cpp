// The program's built-in files other than the skin, as their users ask for them: by name.
#include "base/vice/TextUtilities.h"
#include "program/marlowfen/EmbeddedFile.h"
#include "program/marlowfen/SettingsPanel.h"

#include <gtest/gtest.h>

TEST (EmbeddedResources, AreFoundByTheirWholeNameOnly)
{
    struct Case
    {
        const unsigned char* (*lookup) (const juce::String&, int&);
        juce::String name;
        bool found;
    };

    const juce::String english = "languages\\english.txt";
    // The same 32-bit text hash as the real name ("en" and "fO" hash alike): a lookup by hash alone
    // would hand out the wrong file.
    const juce::String twin = "languages\\fOglish.txt";
    ASSERT_EQ (english.hashCode(), twin.hashCode());

    const Case cases[] = {
        { marlowfen_engine::getNamedResource, english, true },
        { marlowfen_engine::getNamedResource, twin, false },
        { marlowfen_engine::getNamedResource, "languages/english.txt", false },
        { marlowfen_engine::getNamedResource, "LANGUAGES\\english.txt", false },
        { marlowfen_engine::getNamedResource, "", false },
        { marlowfen_engine::getNamedResource, "languages\\english.txt\xc3", false },
        { marlowfen_engine::getAboutText, "credits.txt", true },
        { marlowfen_engine::getAboutText, "legal.txt", true },
        { marlowfen_engine::getAboutText, english, false },
        { marlowfen_engine::getBinarySkinResource, "credits.txt", false },
    };

    for (const auto& c : cases)
    {
        int size = -1;
        const auto* bytes = c.lookup (c.name, size);
        EXPECT_EQ (bytes != nullptr, c.found) << c.name;
        EXPECT_EQ (size > 0, c.found) << c.name;
    }

    int size = 0;
    const auto* header = marlowfen_engine::getNamedResource (english, size);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) header, size), "language: Marlowfen\ncountries: uk us\n");
}

TEST (EmbeddedResources, EveryPreferencesPageHasAnIcon)
{
    for (const auto& page : marlowfen_engine::SettingsPanel::pageNames())
    {
        int size = 0;
        const auto* bytes = marlowfen_engine::getNamedResource ("icons\\preferences_" + page.toLowerCase() + ".svg", size);
        ASSERT_NE (bytes, nullptr) << page;
        EXPECT_NE (juce::Drawable::createFromImageData (bytes, (size_t) size), nullptr) << page;
    }
}

// The About box credits what this build is made of: not the other platform's components, but
// those it links in their place; its sample packs are its own.
TEST (EmbeddedResources, TheAboutNoticesCreditTheComponentsTheProgramLinks)
{
    int size = 0;
    const auto* bytes = marlowfen_engine::getAboutText ("notices.txt", size);
    ASSERT_NE (bytes, nullptr);
    const auto text = vice::textFromOutside ((const char*) bytes, (std::size_t) size, vice::InvalidUtf8::refuse);
    ASSERT_TRUE (text.has_value()) << "the notices are not strictly valid UTF-8";
    const auto& notices = *text;

    const struct
    {
        const char* notUsed;
        const char* inItsPlace;
    } cases[] = {
        { "ASIO", "JACK" },
        { "élastique", "Rubber Band" },
        { "zplane", "Rubber Band" },
        { "Loopmasters", "" },
    };

    for (const auto& c : cases)
    {
        EXPECT_FALSE (notices.contains (juce::CharPointer_UTF8 (c.notUsed))) << c.notUsed;
        EXPECT_TRUE (notices.contains (c.inItsPlace)) << c.inItsPlace;
    }
}
