// The Preferences window over the product's settings, as the main editor opens it: every page can
// be shown, the window comes back where it was and on the page it showed.
#include "program/marlowfen/AudioSettingsGroup.h"
#include "program/marlowfen/CategoryPageGroup.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/PreferencesWindow.h"
#include "program/marlowfen/SettingsPanel.h"
#include "services/settings/PropertyPage.h"
#include "services/settings/SettingsManager.h"
#include "engine/audio/PendrelAudioIO.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace preferences_window_test
{

using Ids = marlowfen_engine::MarlowfenSettingsProvider;

class PreferencesFixture : public ::testing::Test
{
protected:
    PreferencesFixture()
    {
        settingsManager.addProvider (provider);
        settingsManager.addGroup (std::make_unique<marlowfen_program::CategoryPageGroup> ("General", settingsManager,
                                                                                          juce::StringArray { "General", "Display" }));
        settingsManager.addGroup (std::make_unique<marlowfen_program::AudioSettingsGroup> (settingsManager, [this] { return &devices; }));
        settingsManager.addGroup (std::make_unique<marlowfen_program::CategoryPageGroup> ("Autopilot", settingsManager,
                                                                                          juce::StringArray { "No such category" }));
    }

    ~PreferencesFixture() override { settingsManager.removeProvider (provider); }

    marlowfen_program::PreferencesWindow* open()
    {
        auto* window = new marlowfen_program::PreferencesWindow (settingsManager, [this] { ++saves; });
        window->setVisible (true);
        return window;
    }

    static marlowfen_engine::SettingsPanel& panelOf (marlowfen_program::PreferencesWindow& window)
    {
        return *dynamic_cast<marlowfen_engine::SettingsPanel*> (window.getContentComponent());
    }

    marlowfen_engine::MarlowfenSettingsProvider provider { 0, juce::File() };
    settings::SettingsManager settingsManager;
    juce::AudioDeviceManager devices;
    int saves = 0;
};

} // namespace preferences_window_test

using namespace preferences_window_test;

TEST_F (PreferencesFixture, EveryAvailablePageShowsItsSettingsAndAnUnavailableOneHasNoButton)
{
    auto* window = open();
    auto& panel = panelOf (*window);
    EXPECT_EQ (window->getName(), "Calderwave Preferences");
    EXPECT_EQ (panel.getShownPages(), (juce::StringArray { "General", "Audio", "Video" }));
    EXPECT_EQ (window->getCurrentPage(), "General");

    for (const auto& page : panel.getShownPages())
    {
        window->showPage (page);
        ASSERT_EQ (window->getCurrentPage(), page);
        auto* shown = panel.findChildWithID (marlowfen_engine::SettingsPanel::pageIdPrefix + page);

        ASSERT_NE (shown, nullptr) << page;
        EXPECT_TRUE (shown->isVisible()) << page;

        if (page == "General")
            EXPECT_GT (dynamic_cast<settings::PropertyPage&> (*shown).getNumProperties(), 3);
    }

    window->showPage ("Keyboard");
    EXPECT_EQ (window->getCurrentPage(), "Video") << "a page without a button changes nothing";
    window->closeButtonPressed();
    EXPECT_EQ (saves, 1);
}

TEST_F (PreferencesFixture, ChoosingTheJackServerOnTheAudioPageStoresItAsTheSoundCard)
{
    // The device opens before the server runs, as on a machine where the user starts JACK later.
    marlowfen_engine::PendrelAudioIO device (&settingsManager, [] (const juce::String&) {});
    test_support::JackServer server;
    ASSERT_TRUE (server.isRunning());
    ASSERT_TRUE (device.getCurrentDevice() == nullptr || device.getCurrentDevice()->getTypeName() != "JACK");
    marlowfen_program::AudioSettingsGroup group (settingsManager, [&] { return &device.getDeviceManager(); });
    auto page = group.createComponent();
    ASSERT_NE (page, nullptr);

    juce::ComboBox* list = nullptr;

    for (auto* child : page->getChildren())
        if (child->getName() == "audioOutputDevice")
            list = dynamic_cast<juce::ComboBox*> (child);

    ASSERT_NE (list, nullptr);
    int jack = -1;

    for (int i = 0; i < list->getNumItems(); ++i)
        if (list->getItemText (i).startsWith ("JACK: "))
            jack = i;

    ASSERT_GE (jack, 0) << "the JACK server is not listed";
    list->setSelectedItemIndex (jack, juce::sendNotificationSync);

    const auto stored = settingsManager.copyValue (Ids::soundcardConfiguration).getString();
    const auto xml = juce::XmlDocument::parse (stored);
    ASSERT_NE (xml, nullptr) << stored;
    EXPECT_EQ (xml->getStringAttribute ("deviceType"), "JACK");
    EXPECT_EQ (xml->getStringAttribute ("audioOutputDeviceName"), list->getText().fromFirstOccurrenceOf ("JACK: ", false, false));

    // Hostile device names stay data.
    const auto odd = marlowfen_program::AudioSettingsGroup::configurationFor ("JACK", "a\"b<c>&'");
    EXPECT_EQ (juce::XmlDocument::parse (odd)->getStringAttribute ("audioOutputDeviceName"), "a\"b<c>&'");
}

TEST_F (PreferencesFixture, TheWindowComesBackWhereItWasAndOnThePageItShowed)
{
    auto* first = open();
    first->setBounds (first->getBounds().withPosition (40, 50));
    first->showPage ("Audio");
    const auto bounds = first->getBounds();
    EXPECT_EQ (settingsManager.copyValue (Ids::preferencesWindowLastBounds).getString(),
               juce::String (bounds.getX()) + " " + juce::String (bounds.getY()) + " " + juce::String (bounds.getWidth()) + " "
                   + juce::String (bounds.getHeight()));
    first->closeButtonPressed();

    auto* second = open();
    EXPECT_EQ (second->getBounds().getPosition(), bounds.getPosition());
    EXPECT_EQ (second->getCurrentPage(), "Audio");
    second->closeButtonPressed();

    // A place on no screen any more, or a hand-edited text, centres the window.
    for (const auto* text : { "-100000 -100000 700 700", "junk", "1 2", "nan nan nan nan", "99999999999999999999 0 700 700" })
    {
        settingsManager.setValue (Ids::preferencesWindowLastBounds, settings::PropertyValue (text));
        auto* window = open();
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        ASSERT_NE (display, nullptr);
        EXPECT_TRUE (display->totalArea.contains (window->getBounds().getCentre())) << text;
        window->closeButtonPressed();
    }
}
