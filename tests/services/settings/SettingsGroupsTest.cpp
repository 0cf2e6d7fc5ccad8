/*
 * Exercises the settings groups that keep more than single values: recent sessions, key mappings
 * and the audio device, along with groups that store nothing. A juce::PropertySet stands in for
 * the settings file, so saving and loading can be checked key by key. CountingManager turns the
 * change hook into a counter, which separates a user's change, expected to ask for a save, from a
 * load, expected not to. Key mapping changes arrive through posted messages, so those tests run
 * the message loop before they read the counter.
 */
#include "services/settings/DefaultKeyboardSettings.h"
#include "services/settings/KeyMappingContentComponent.h"
#include "services/settings/MidiSettings.h"
#include "services/settings/RecentlyOpenedSessionsSettings.h"
#include "services/settings/SettingsManager.h"
#include "services/settings/SettingsUpgrader.h"
#include "services/settings/SoundcardSettings.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace settings_groups_test
{

/** Counts the requests for a delayed save. */
class CountingManager : public settings::SettingsManager
{
public:
    void settingChanged() override { ++saveRequests; }
    int saveRequests = 0;
};

// Reduces the list to bare file names in list order, newest first, so /sessions/9 shows up as 9.
juce::StringArray pathsOf (const settings::RecentlyOpenedSessionsSettings& recent)
{
    juce::StringArray paths;

    for (int i = 0; i < recent.getList().getNumFiles(); ++i)
        paths.add (recent.getFile (i).getFileName());

    return paths;
}

TEST (RecentlyOpenedSessions, KeepsEightMostRecentFirstAndAsksForASaveOnEachAddition)
{
    CountingManager manager;
    auto& recent = manager.createRecentlyOpenedSessions();
    // A second create call has to hand back the same object, because callers keep references to
    // the first one.
    EXPECT_EQ (&manager.createRecentlyOpenedSessions(), &recent);
    EXPECT_EQ (manager.getRecentlyOpenedSessions(), &recent);

    for (int i = 1; i <= 9; ++i)
        recent.addFile (juce::File ("/sessions/" + juce::String (i)));

    // Nine additions go into a list of eight, so /sessions/1, the oldest, has dropped out, yet the
    // ninth addition still counts as a request.
    EXPECT_EQ (pathsOf (recent), juce::StringArray ("9", "8", "7", "6", "5", "4", "3", "2"));
    EXPECT_EQ (manager.saveRequests, 9);

    // Adding a path that is already listed moves it to the front instead of duplicating it: 9 8 7
    // 6 5 4 3 2 becomes 4 9 8 7 6 5 3 2. Removing an absent path changes nothing, and removing 7
    // leaves seven entries.
    recent.addFile (juce::File ("/sessions/4"));
    recent.removeFile (juce::File ("/sessions/absent"));
    recent.removeFile (juce::File ("/sessions/7"));
    EXPECT_EQ (pathsOf (recent), juce::StringArray ("4", "9", "8", "6", "5", "3", "2"));
    EXPECT_EQ (recent.getMostRecentFile(), juce::File ("/sessions/4"));
    EXPECT_EQ (recent.getFile (20), juce::File());

    // The list is stored with one path per line, so a path holding a line break could not be read
    // back as one entry. It is refused and the count stays at seven.
    recent.addFile (juce::File ("/sessions/line\nbreak"));
    EXPECT_EQ (recent.getList().getNumFiles(), 7);
}

TEST (RecentlyOpenedSessions, LoadsAndSavesWithTheSettingsBeforeTheGroups)
{
    CountingManager manager;
    auto& recent = manager.createRecentlyOpenedSessions();
    recent.addFile (juce::File ("/b"));
    recent.addFile (juce::File ("/a"));

    juce::PropertySet set;
    manager.saveAll (set);
    EXPECT_EQ (set.getValue ("recentCollections"), "/a\n/b");

    CountingManager restarted;
    restarted.createRecentlyOpenedSessions();
    // The blank line, the relative path and the trailing line break are dropped on loading; the
    // two absolute paths keep their stored order.
    set.setValue ("recentCollections", "/a\n\nrelative/path\n/b\n");
    restarted.loadSettings (set);
    EXPECT_EQ (pathsOf (*restarted.getRecentlyOpenedSessions()), juce::StringArray ("a", "b"));
    EXPECT_EQ (restarted.saveRequests, 0);

    restarted.saveDefaults (set);
    EXPECT_FALSE (set.containsKey ("recentCollections"));
}

/** A command manager with one command and its default key. */
class Keyboard : public testing::Test
{
protected:
    void SetUp() override
    {
        // The reset takes its default keys from the registered commands, so it has to follow the
        // registration.
        juce::ApplicationCommandInfo info (commandId);
        info.setInfo ("Play", "Starts playing", "Transport", 0);
        info.addDefaultKeypress ('p', juce::ModifierKeys::noModifiers);
        commands.registerCommand (info);
        commands.getKeyMappings()->resetToDefaultMappings();
    }

    juce::KeyPressMappingSet& mappings() { return *commands.getKeyMappings(); }

    static constexpr juce::CommandID commandId = 0x1001;
    // Each test creates its group locally, so the group is destroyed before the mappings and the
    // manager it was given.
    juce::ApplicationCommandManager commands;
    CountingManager manager;
};

TEST_F (Keyboard, StoresDifferencesFromTheDefaultsAndRestoresThemWithoutAskingForASave)
{
    settings::DefaultKeyboardSettings group (mappings(), manager);
    EXPECT_EQ (group.getName(), "Keyboard");

    mappings().addKeyPress (commandId, juce::KeyPress ('q'));
    // JUCE delivers the change asynchronously, so the counter moves only once the loop runs.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return manager.saveRequests == 1; }));

    juce::PropertySet set;
    group.save (set);
    EXPECT_TRUE (set.getValue ("keyMappings").contains ("<MAPPING"));

    mappings().resetToDefaultMappings();
    ASSERT_TRUE (test_support::runPostedMessages());
    // The reset is a change too. Its message is delivered first, so that this count includes any
    // request it causes and the comparison below concerns the load alone.
    const auto before = manager.saveRequests;

    group.load (set);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_TRUE (mappings().containsMapping (commandId, juce::KeyPress ('q')));
    EXPECT_EQ (manager.saveRequests, before);

    juce::PropertySet defaults;
    group.saveDefaults (defaults);
    EXPECT_FALSE (defaults.getValue ("keyMappings").contains ("<MAPPING")) << defaults.getValue ("keyMappings");
    // Writing the defaults must not reset the live mappings on the way, so Q is still mapped.
    EXPECT_TRUE (mappings().containsMapping (commandId, juce::KeyPress ('q')));
}

TEST_F (Keyboard, ATextThatIsNoXmlLeavesTheMappingsAlone)
{
    settings::DefaultKeyboardSettings group (mappings(), manager);
    juce::PropertySet set;
    set.setValue ("keyMappings", "not xml");

    group.load (set);
    EXPECT_TRUE (mappings().containsMapping (commandId, juce::KeyPress ('p')));

    // The rejected load must also leave the group listening: removing P still has to produce a
    // request.
    mappings().removeKeyPress (juce::KeyPress ('p'));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return manager.saveRequests == 1; }));
}

TEST_F (Keyboard, PageHoldsTheMappingEditorInsetByFifteen)
{
    settings::DefaultKeyboardSettings group (mappings(), manager);
    const auto page = group.createComponent();
    auto* content = dynamic_cast<settings::KeyMappingContentComponent*> (page.get());
    ASSERT_NE (content, nullptr);

    page->setSize (400, 300);
    // The inset applies on both sides: 400 - 2 * 15 = 370 and 300 - 2 * 15 = 270.
    EXPECT_EQ (content->getEditor().getBounds(), juce::Rectangle<int> (15, 15, 370, 270));
    page->setSize (20, 20);
    // Here 20 - 2 * 15 would be -10, so the size stops at 0 instead of going negative.
    EXPECT_EQ (content->getEditor().getBounds(), juce::Rectangle<int> (15, 15, 0, 0));
}

TEST (Soundcard, WithoutAStoredSetUpTheDeviceManagerIsLeftAlone)
{
    juce::AudioDeviceManager devices;
    CountingManager manager;
    settings::SoundcardSettings group (devices, manager, 0, 2);
    EXPECT_EQ (group.getName(), "Soundcard");
    EXPECT_EQ (group.createComponent(), nullptr);

    juce::PropertySet set;
    group.load (set);
    // The device manager creates its device types on first use, so null shows that loading from an
    // empty set did not initialise it.
    EXPECT_EQ (devices.getCurrentDeviceTypeObject(), nullptr);

    group.save (set);
    EXPECT_FALSE (set.containsKey ("audioDeviceManager"));

    set.setValue ("audioDeviceManager", "<DEVICESETUP deviceType=\"none\"/>");
    group.load (set);
    // Pending messages are run first, so that a request posted by the load would be counted.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (manager.saveRequests, 0);

    group.saveDefaults (set);
    EXPECT_FALSE (set.containsKey ("audioDeviceManager"));
}

TEST (SettingsGroups, BaseGroupsAndUpgraderDoNothing)
{
    settings::MidiSettings midi;
    juce::PropertySet set;
    midi.save (set);
    // A group can be available without having a page to show or a value to store.
    EXPECT_TRUE (set.getAllProperties().getAllKeys().isEmpty());
    EXPECT_EQ (midi.createComponent(), nullptr);
    EXPECT_TRUE (midi.isAvailable());

    settings::SettingsUpgrader upgrader;
    juce::PropertiesFile file (juce::File(), {});
    EXPECT_FALSE (upgrader.needsUpgrade (file));
    EXPECT_FALSE (upgrader.upgrade (file));
}

} // namespace settings_groups_test
