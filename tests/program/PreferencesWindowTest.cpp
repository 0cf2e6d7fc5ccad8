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
#include "tests/support/ScopedEnvironment.h"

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
        settingsManager.addGroup (std::make_unique<marlowfen_program::AudioSettingsGroup> (settingsManager, [this] { return &audio; }));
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

    /** The combo box on the page that offers the item, or null. */
    static juce::ComboBox* comboOffering (juce::Component& root, const juce::String& item)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* combo = dynamic_cast<juce::ComboBox*> (child))
                for (int i = 0; i < combo->getNumItems(); ++i)
                    if (combo->getItemText (i) == item)
                        return combo;

            if (auto* deeper = comboOffering (*child, item))
                return deeper;
        }

        return nullptr;
    }

    static void choose (juce::ComboBox& combo, const juce::String& item)
    {
        for (int i = 0; i < combo.getNumItems(); ++i)
            if (combo.getItemText (i) == item)
                combo.setSelectedItemIndex (i, juce::sendNotificationSync);
    }

    juce::String storedSoundCard() const { return settingsManager.copyValue (Ids::soundcardConfiguration).getString(); }

    /** Counts the starts of the device it is given the blocks of. */
    struct StartCounter : public juce::AudioIODeviceCallback
    {
        void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                               const juce::AudioIODeviceCallbackContext&) override
        {
            for (int channel = 0; channel < numOutputs; ++channel)
                if (outputs[channel] != nullptr)
                    juce::FloatVectorOperations::clear (outputs[channel], numSamples);
        }

        void audioDeviceAboutToStart (juce::AudioIODevice*) override { ++starts; }
        void audioDeviceStopped() override {}

        std::atomic<int> starts { 0 };
    };

    /** Counts the JACK device's own restarts: it restarts whenever the server's port connections
        change under a playing device, which after an open can come a cycle late, when the server's
        graph switches. It tells its type's listeners of every such change, of the one its own open
        reads too, before the device plays. */
    struct ConnectionRestarts : public juce::AudioIODeviceType::Listener
    {
        ConnectionRestarts (juce::AudioIODeviceType* observed, juce::AudioDeviceManager& devices)
            : type (observed), manager (devices)
        {
            if (type != nullptr)
                type->addListener (this);
        }

        ~ConnectionRestarts() override
        {
            if (type != nullptr)
                type->removeListener (this);
        }

        void audioDeviceListChanged() override
        {
            if (auto* current = manager.getCurrentAudioDevice(); current != nullptr && current->isPlaying())
                ++count;
        }

        juce::AudioIODeviceType* type;
        juce::AudioDeviceManager& manager;
        int count = 0;
    };

    juce::AudioIODeviceType* jackType (marlowfen_engine::PendrelAudioIO& io)
    {
        for (auto* type : io.getDeviceManager().getAvailableDeviceTypes())
            if (type->getTypeName() == "JACK")
                return type;
        return nullptr;
    }

    marlowfen_engine::MarlowfenSettingsProvider provider { 0, juce::File() };
    settings::SettingsManager settingsManager;
    // No settings: its device stays whatever the test's page chooses.
    marlowfen_engine::PendrelAudioIO audio { nullptr, [] (const juce::String&) {} };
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

// The page icons are white: a dark button behind the chosen one shows which page is shown, and the
// others, on the window's light grey, draw their icons dark so that they can be seen at all.
TEST_F (PreferencesFixture, TheChosenPagesButtonIsDarkBehindItsWhiteIconAndTheOthersAreNot)
{
    auto* window = open();
    auto& panel = panelOf (*window);
    window->showPage ("Audio");
    // Drawn over the window's background, as the window shows it.
    juce::Image picture (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    {
        juce::Graphics g (picture);
        g.fillAll (window->getBackgroundColour());
        panel.paintEntireComponent (g, false);
    }

    const auto darkPixelsOf = [&] (const juce::String& page) {
        int dark = 0;
        for (auto* child : panel.getChildren())
            if (dynamic_cast<juce::DrawableButton*> (child) != nullptr && child->getName() == page)
                for (int y = child->getY(); y < child->getBottom(); ++y)
                    for (int x = child->getX(); x < child->getRight(); ++x)
                        dark += picture.getPixelAt (x, y).getBrightness() < 0.4f;
        return dark;
    };
    EXPECT_GT (darkPixelsOf ("Audio"), 62 * 62 / 3) << "the chosen page's button is not dark";
    // The pixels of a button's upper part (its name is below) that stand out from what lies behind
    // them: its icon.
    const auto iconPixelsOf = [&] (const juce::String& page, juce::Colour behind) {
        int standing = 0;
        for (auto* child : panel.getChildren())
            if (dynamic_cast<juce::DrawableButton*> (child) != nullptr && child->getName() == page)
                for (int y = child->getY(); y < child->getY() + child->getHeight() * 6 / 10; ++y)
                    for (int x = child->getX(); x < child->getRight(); ++x)
                        standing += std::abs (picture.getPixelAt (x, y).getBrightness() - behind.getBrightness()) > 0.4f;
        return standing;
    };
    EXPECT_GT (iconPixelsOf ("Audio", juce::Colour (81, 81, 81)), 100) << "the chosen page's icon is not light on its dark";
    const auto cornerOf = [&] (const juce::String& page) {
        for (auto* child : panel.getChildren())
            if (dynamic_cast<juce::DrawableButton*> (child) != nullptr && child->getName() == page)
                return picture.getPixelAt (child->getX() + 1, child->getY() + 1);
        return juce::Colour();
    };
    for (const auto* page : { "General", "Video" })
    {
        EXPECT_GT (iconPixelsOf (page, window->getBackgroundColour()), 100) << page << ": the icon cannot be told from the window's grey";
        EXPECT_EQ (cornerOf (page), window->getBackgroundColour()) << page << ": a page not shown looks chosen";
    }
    EXPECT_EQ (cornerOf ("Audio"), juce::Colour (81, 81, 81));
    window->closeButtonPressed();
}

TEST_F (PreferencesFixture, ChoosingTheJackServerOnTheAudioPageStoresItAndOpensItOnce)
{
    // The device opens before the server runs, as on a machine where the user starts JACK later.
    marlowfen_engine::PendrelAudioIO device (&settingsManager, [] (const juce::String&) {});
    test_support::JackServer server;
    ASSERT_TRUE (server.isRunning());
    ASSERT_TRUE (device.getCurrentDevice() == nullptr || device.getCurrentDevice()->getTypeName() != "JACK");
    StartCounter counter;
    device.setCallback (&counter);
    const int startsBefore = counter.starts;
    ConnectionRestarts restarts (jackType (device), device.getDeviceManager());

    marlowfen_program::AudioSettingsGroup group (settingsManager, [&] { return &device; });
    auto page = group.createComponent();
    ASSERT_NE (page, nullptr);
    page->setSize (600, 400);
    auto* types = comboOffering (*page, "JACK");
    ASSERT_NE (types, nullptr) << "JACK is not offered";
    choose (*types, "JACK");

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return storedSoundCard().isNotEmpty(); }));
    const auto xml = juce::XmlDocument::parse (storedSoundCard());
    ASSERT_NE (xml, nullptr) << storedSoundCard();
    EXPECT_EQ (xml->getStringAttribute ("deviceType"), "JACK");
    auto* running = device.getDeviceManager().getCurrentAudioDevice();
    ASSERT_NE (running, nullptr);
    EXPECT_EQ (running->getTypeName(), "JACK");
    EXPECT_EQ (xml->getStringAttribute ("audioOutputDeviceName"), running->getName());
    EXPECT_NE (comboOffering (*page, running->getName()), nullptr) << "the server's device is not listed";

    // Stored, the choice reaches the device's settings listener, which finds it already running.
    test_support::runPostedMessages();
    EXPECT_EQ (counter.starts - startsBefore - restarts.count, 1) << "the device was opened again for its own stored choice";
    EXPECT_EQ (device.getDeviceManager().getCurrentAudioDevice(), running);
    device.setCallback (nullptr);
    // The client goes before its server, as in the program, whose server outlives it.
    device.getDeviceManager().closeAudioDevice();
}

TEST_F (PreferencesFixture, ADeviceThatFailsToOpenLeavesTheStoredSoundCard)
{
    // No server of that name runs: JACK is offered but opens nothing.
    test_support::ScopedEnvironment noServer { "JACK_DEFAULT_SERVER", "calderwave-test-no-such-server" };
    const juce::String before ("<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"earlier\"/>");
    settingsManager.setValue (Ids::soundcardConfiguration, settings::PropertyValue (before));

    auto page = settingsManager.createGroupComponent ("Audio");
    ASSERT_NE (page, nullptr);
    page->setSize (600, 400);
    auto* types = comboOffering (*page, "JACK");
    ASSERT_NE (types, nullptr) << "JACK is not offered";
    choose (*types, "JACK");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return audio.getDeviceManager().getCurrentAudioDeviceType() == "JACK"; }));
    test_support::runPostedMessages();

    EXPECT_EQ (audio.getDeviceManager().getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (storedSoundCard(), before);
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
