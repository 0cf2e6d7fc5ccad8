/*
 * Checks the path from registered texts to what the user sees: setLanguage swaps the mappings that
 * juce::translate reads and then calls the listeners, among them the widgets and the selector. The
 * tests share one Localisation instance, so registrations last for the whole process while the
 * chosen language is reset after each test. Probes write into the fixture's log, which lets a test
 * check who was told and in what order. Listeners are called before setLanguage returns, but a
 * choice made in the selector needs the message loop to run.
 */
#include "services/babylon/LanguageSelector.h"
#include "services/babylon/Languages.h"
#include "services/babylon/Localisation.h"
#include "services/babylon/LocalisedDescriptionOfSizeInBytesLabel.h"
#include "services/babylon/LocalisedLabel.h"
#include "services/babylon/LocalisedTextButton.h"
#include "services/babylon/LocalisedToggleButton.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace localisation_test
{

// The header sits inside the block the program's own translation files use.
const char* const frenchText = "\xef\xbb\xbf\"Open\" = \"Ouvrir\"\n"
                               "@code\n#### Don't modify this ! ####\n"
                               "    language: French\n    countries: fr be mc ch lu\n"
                               "#############################\n@endcode\n"
                               "\"Save\" = \"Enregistrer\"\n"
                               "\"Quit\" = \"Quitter\"\n";
// "Save" and "Quit" are left out on purpose of the tests that expect untranslated text in German.
// The literal is split after \x96 because the two letters "ff" would be read as more hex digits.
const char* const germanText = "language: German\ncountries: de ch at\n\"Open\" = \"\xc3\x96" "ffnen\"\n";

/** Listener that runs an action when told, then logs its name. */
class Probe : public babylon::LocalisationListener
{
public:
    Probe (std::string n, std::vector<std::string>& l) : name (std::move (n)), log (l) {}

    // The name is logged before the action runs, so the log shows the call even when the action
    // creates or destroys other probes.
    void languageChanged() override
    {
        log.push_back (name);

        if (action)
            action();
    }

    std::string name;
    // Refers to the fixture's vector, which outlives the probes because they are locals of the
    // test body.
    std::vector<std::string>& log;
    // Empty unless a test sets it, in which case it runs on each notification.
    std::function<void()> action;
};

/** Registers French and German once and restores the untranslated state after each test. */
class Localisation : public testing::Test
{
protected:
    void SetUp() override
    {
        // A function-local static is initialised once per process, so the lambda registers the
        // languages before the first test and later tests skip it. The bool exists only to trigger
        // this.
        static const bool registered = [this]
        {
            // English is registered without texts, so its keys are shown as written. The order of
            // these three calls is the order the tests expect back.
            localisation().registerLanguage (babylon::english);
            localisation().registerLanguage (babylon::french, frenchText, std::strlen (frenchText));
            localisation().registerLanguage (babylon::german, germanText, std::strlen (germanText));
            return true;
        }();
        juce::ignoreUnused (registered);
    }

    // Going back to noLanguage also makes the next test's first setLanguage a real change;
    // choosing the current language again would notify nobody.
    void TearDown() override { localisation().setLanguage (babylon::noLanguage); }

    static babylon::Localisation& localisation() { return *babylon::Localisation::getInstance(); }

    std::vector<std::string> log;
};

TEST_F (Localisation, RegisteredLanguagesKeepTheirOrderAndOnePlaceEach)
{
    // German is already registered by SetUp, so this second call must neither add an entry nor
    // move the first one.
    localisation().registerLanguage (babylon::german, germanText, std::strlen (germanText));

    // Other tests register languages too: look at these three only.
    std::vector<int> languages;

    // The comparison works on the language numbers and drops those above german, which other tests
    // may have added.
    for (int i = 0; i < localisation().getLanguageCount(); ++i)
        if (const auto language = localisation().getLanguageAt (i); language <= babylon::german)
            languages.push_back (language);

    EXPECT_EQ (languages, (std::vector<int> { babylon::english, babylon::french, babylon::german }));
    // The count is one past the last index, so this and -1 probe both ends of the range; each
    // gives -1 instead of a language.
    EXPECT_EQ (localisation().getLanguageAt (localisation().getLanguageCount()), -1);
    EXPECT_EQ (localisation().getLanguageAt (-1), -1);
    EXPECT_EQ (localisation().getCurrentLanguage(), babylon::noLanguage);
}

TEST_F (Localisation, TranslatesTheChosenLanguageIncludingTheFirstLineAfterAByteOrderMark)
{
    localisation().setLanguage (babylon::french);

    // In frenchText the byte order mark stands directly before this key. If it were kept as part
    // of the line, "Open" would not be found.
    EXPECT_EQ (juce::translate ("Open"), "Ouvrir");
    // This pair follows the header block, so its comment and marker lines must not stop the
    // reading of later pairs.
    EXPECT_EQ (juce::translate ("Save"), "Enregistrer");
    EXPECT_EQ (juce::translate ("save"), "save"); // keys are case-sensitive
    EXPECT_EQ (juce::LocalisedStrings::getCurrentMappings()->getLanguageName(), "French");
    EXPECT_EQ (juce::LocalisedStrings::getCurrentMappings()->getCountryCodes().joinIntoString (" "), "fr be mc ch lu");

    localisation().setLanguage (babylon::german);
    EXPECT_EQ (juce::translate ("Open"), juce::String::fromUTF8 ("\xc3\x96" "ffnen"));
    // German has no text for this key, so the key itself comes back and not the French text chosen
    // before.
    EXPECT_EQ (juce::translate ("Save"), "Save");
}

TEST_F (Localisation, LanguagesWithoutTextsShowTextsAsWrittenYetBecomeCurrentAndAreAnnounced)
{
    Probe probe ("probe", log);

    // English was registered without texts and the fixture gives none for Japanese. Each pass goes
    // through French first, so that mappings left in place would show up as "Ouvrir".
    for (const int language : { babylon::english, babylon::japanese })
    {
        localisation().setLanguage (babylon::french);
        localisation().setLanguage (language);

        EXPECT_EQ (localisation().getCurrentLanguage(), language);
        EXPECT_EQ (juce::translate ("Open"), "Open");
    }

    // Two passes with two changes each give four calls, so the languages without texts are
    // announced like the others.
    EXPECT_EQ (log.size(), 4u);
}

TEST_F (Localisation, ChoosingTheCurrentLanguageAgainTellsNobody)
{
    localisation().setLanguage (babylon::french);
    // Created after the change to French, so the log can hold only what the second, repeated
    // choice causes.
    Probe probe ("probe", log);

    localisation().setLanguage (babylon::french);

    EXPECT_TRUE (log.empty());
}

TEST_F (Localisation, ListenersDestroyedOrCreatedDuringANotificationWaitForTheNextOne)
{
    auto first = std::make_unique<Probe> ("first", log);
    auto second = std::make_unique<Probe> ("second", log);
    std::unique_ptr<Probe> third;

    // Runs in the middle of a notification: it destroys a listener not yet called and adds a new
    // one. The check on second limits this to the first change, since third would otherwise be
    // replaced on the next one too.
    first->action = [&]
    {
        if (second != nullptr)
        {
            second.reset();
            third = std::make_unique<Probe> ("third", log);
        }
    };

    localisation().setLanguage (babylon::french);
    // The destroyed probe must not be called, and the new one must not join the round already
    // under way.
    EXPECT_EQ (log, (std::vector<std::string> { "first" }));

    localisation().setLanguage (babylon::german);
    EXPECT_EQ (log, (std::vector<std::string> { "first", "first", "third" }));
}

TEST_F (Localisation, WidgetsTranslateAtCreationAndAgainOnEveryChange)
{
    // Set before the widgets exist, so the first checks prove that they translate in their
    // constructors without waiting for a change.
    localisation().setLanguage (babylon::french);
    babylon::LocalisedLabel label ("Open");
    babylon::LocalisedTextButton textButton ("Save");
    babylon::LocalisedToggleButton toggleButton ("Quit");

    EXPECT_EQ (label.getText(), "Ouvrir");
    EXPECT_EQ (textButton.getButtonText(), "Enregistrer");
    EXPECT_EQ (toggleButton.getButtonText(), "Quitter");

    localisation().setLanguage (babylon::german);
    EXPECT_EQ (label.getText(), juce::String::fromUTF8 ("\xc3\x96" "ffnen"));
    EXPECT_EQ (textButton.getButtonText(), "Save");
    // The component name keeps the untranslated text, so it does not vary with the language.
    EXPECT_EQ (label.getName(), "Open");

    localisation().setLanguage (babylon::noLanguage);
    EXPECT_EQ (label.getText(), "Open");
    EXPECT_EQ (toggleButton.getButtonText(), "Quit");
}

TEST_F (Localisation, SelectorListsNativeNamesFollowsTheLanguageAndChoosesIt)
{
    localisation().setLanguage (babylon::french);
    babylon::LanguageSelector selector (localisation());

    ASSERT_EQ (selector.getNumItems(), localisation().getLanguageCount());
    EXPECT_EQ (selector.getName(), "LanguageSelector");

    for (int i = 0; i < selector.getNumItems(); ++i)
    {
        // Ids are shifted by one because a JUCE ComboBox keeps 0 for "nothing selected", while
        // language numbers start at 0.
        EXPECT_EQ (selector.getItemId (i), localisation().getLanguageAt (i) + 1);
        EXPECT_EQ (selector.getItemText (i), babylon::languageNativeName (localisation().getLanguageAt (i)));
    }

    EXPECT_EQ (selector.getText(), babylon::languageNativeName (babylon::french));

    localisation().setLanguage (babylon::german);
    EXPECT_EQ (selector.getSelectedId(), babylon::german + 1);

    // Created after the change to German, so the log counts only what the selection below sets
    // off.
    Probe probe ("probe", log);
    // A ComboBox reports a new selection asynchronously by default, so the language changes only
    // once the message loop runs.
    selector.setSelectedId (babylon::english + 1);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return localisation().getCurrentLanguage() == babylon::english; }));

    // The selector's own echo of the new language selects what is already current.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (log, (std::vector<std::string> { "probe" }));
}

TEST_F (Localisation, SizeLabelJoinsTheTranslatedPrefixAndTheSizeWithoutASeparator)
{
    localisation().setLanguage (babylon::french);
    // 2048 / 1024 gives "2.0 KB", which follows the translated prefix directly.
    babylon::LocalisedDescriptionOfSizeInBytesLabel label ("size", 2048, "Save");
    EXPECT_EQ (label.getText(), "Enregistrer2.0 KB");

    // 1536 / 1024 gives 1.5. The new prefix is a key too and is translated at once, without a
    // language change.
    label.setSizeInBytes (1536);
    label.setPrefix ("Open");
    EXPECT_EQ (label.getText(), "Ouvrir1.5 KB");

    localisation().setLanguage (babylon::noLanguage);
    // A language change rebuilds the whole text from the stored key and size, so the 1.5 KB must
    // survive it.
    EXPECT_EQ (label.getText(), "Open1.5 KB");
}

} // namespace localisation_test
