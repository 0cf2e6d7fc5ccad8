// The main window's menus as the user sees them: the editor's commands under "General" and "File",
// with their translated names and the keys the user mapped, and an item performs its command.
#include "control/ControlCenter.h"
#include "control/Controlled.h"
#include "program/marlowfen/EditorCommands.h"
#include "program/marlowfen/MarlowfenMenuBar.h"
#include "services/babylon/Languages.h"
#include "services/babylon/Localisation.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstring>

namespace menu_bar_test
{

namespace ids = marlowfen_program::editor_commands;

/** Stands in for the main editor: declares its commands and counts what it is asked to perform. */
class EditorCommandsTarget : public control::Controlled
{
public:
    // The set of commands depends on the flag, so a test picks the product here. They are declared
    // before the target is handed to a control centre.
    explicit EditorCommandsTarget (bool videoProduct)
    {
        for (const auto& info : ids::describe (videoProduct))
            addApplicationCommand (info);
    }

    // Keeps the ids in the order they arrive, and returns true so that the command manager regards
    // the command as handled.
    bool perform (const InvocationInfo& invocation) override
    {
        performed.add (invocation.commandID);
        return true;
    }

    juce::Array<juce::CommandID> performed;
};

/** The items of a menu as the open menu shows them: "-" for a separator, else the text, then a tab
    and the first key of the item's command when it has one. */
juce::StringArray describe (const juce::PopupMenu& menu)
{
    juce::StringArray items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Separators and plain items may have no command manager, so they get an empty key list
        // instead of a lookup.
        const auto keys = item.commandManager != nullptr ? item.commandManager->getKeyMappings()->getKeyPressesAssignedToCommand (item.itemID)
                                                         : juce::Array<juce::KeyPress>();
        // A command without a key gives just \"About\"; one with a key gives its text, a tab and
        // the key's description. Further keys of the same command are left out.
        items.add (item.isSeparator ? "-" : item.text + (keys.isEmpty() ? "" : "\t" + keys.getFirst().getTextDescriptionWithIcons()));
    }

    return items;
}

// Gives each test a control centre whose commands end up at a recording target for the video
// product.
class MenuBarFixture : public ::testing::Test
{
protected:
    MenuBarFixture()
    {
        centre.addControllable (target);
        centre.setFirstCommandTarget (&target);
    }

    // Members are destroyed in reverse order, so the target goes before the centre. Clearing the
    // pointer first keeps the centre from holding a dead target.
    ~MenuBarFixture() override { centre.setFirstCommandTarget (nullptr); }

    juce::KeyPressMappingSet& keys() { return *centre.getApplicationCommandManager().getKeyMappings(); }

    control::ControlCenter centre;
    EditorCommandsTarget target { true };
};

// Counts change notifications, which lets a test wait for the menu bar's announcement instead of
// guessing when it has happened.
struct MenuListener : juce::MenuBarModel::Listener
{
    void menuBarItemsChanged (juce::MenuBarModel*) override { ++changes; }
    void menuCommandInvoked (juce::MenuBarModel*, const juce::ApplicationCommandTarget::InvocationInfo&) override {}
    int changes = 0;
};

} // namespace menu_bar_test

using namespace menu_bar_test;

TEST_F (MenuBarFixture, GeneralAndFileMenusHoldTheEditorsCommandsInOrder)
{
    const struct
    {
        // The flag decides only whether the last item of the General menu is there.
        bool offersPluginLocation;
        juce::StringArray general;
    } cases[] = {
        { true, { "About", "-", "Preferences...", "-", "Install default sample packs", "Locate VST plugin" } },
        { false, { "About", "-", "Preferences...", "-", "Install default sample packs" } },
    };

    for (const auto& c : cases)
    {
        marlowfen_program::MarlowfenMenuBar bar (centre, c.offersPluginLocation);
        EXPECT_EQ (bar.getMenuBarNames(), (juce::StringArray { "General", "File" }));
        // No keys have been mapped at this point, so the expected items are bare texts without a
        // tab.
        EXPECT_EQ (describe (bar.getMenuForIndex (0, "General")), c.general) << c.offersPluginLocation;
        EXPECT_EQ (describe (bar.getMenuForIndex (1, "File")), juce::StringArray { "Import Pack/Sample" });
        // Indices on either side of the two menus must give an empty menu rather than fail.
        EXPECT_EQ (bar.getMenuForIndex (2, {}).getNumItems(), 0);
        EXPECT_EQ (bar.getMenuForIndex (-1, {}).getNumItems(), 0);
    }
}

TEST (MenuBar, WithoutTheVideoProductTheGeneralMenuIsTheSameWithNoDoubledSeparator)
{
    // The fixture's target is fixed to the video product, so this test builds its own centre and
    // target.
    control::ControlCenter centre;
    EditorCommandsTarget target (false);
    centre.addControllable (target);
    centre.setFirstCommandTarget (&target);

    marlowfen_program::MarlowfenMenuBar bar (centre, true);
    EXPECT_EQ (describe (bar.getMenuForIndex (0, {})),
               (juce::StringArray { "About", "-", "Preferences...", "-", "Install default sample packs", "Locate VST plugin" }));
    // The local target is destroyed before the centre, so it has to be withdrawn here, as the
    // fixture's destructor does.
    centre.setFirstCommandTarget (nullptr);
}

TEST_F (MenuBarFixture, TheFileMenuEndsWithTheApplicationsQuitOnceItIsDeclared)
{
    // As the application declares its quit when its window opens.
    juce::ApplicationCommandInfo quit (juce::StandardApplicationCommandIDs::quit);
    quit.setInfo ("Quit", "Quits the application", "Application", 0);
    // The target was added to the centre before quit existed, so the command is declared on the
    // target and also registered with the manager by hand.
    target.addApplicationCommand (quit);
    centre.getApplicationCommandManager().registerCommand (quit);

    marlowfen_program::MarlowfenMenuBar bar (centre, true);
    const auto items = describe (bar.getMenuForIndex (1, "File"));
    ASSERT_EQ (items.size(), 3) << items.joinIntoString ("|");
    EXPECT_EQ (items[0], "Import Pack/Sample");
    EXPECT_EQ (items[1], "-");
    // Only the tab is required and not the wording of the key, and the test itself maps no key to
    // quit.
    EXPECT_TRUE (items[2].startsWith ("Quit\t")) << items[2] << ": Alt+F4 quits as well";

    // Chosen, it reaches whoever performs the quit.
    EXPECT_TRUE (centre.getApplicationCommandManager().invokeDirectly (juce::StandardApplicationCommandIDs::quit, false));
    EXPECT_TRUE (target.performed.contains (juce::StandardApplicationCommandIDs::quit));
}

TEST_F (MenuBarFixture, TheShortcutShownFollowsTheKeyMappedToPreferences)
{
    marlowfen_program::MarlowfenMenuBar bar (centre, true);
    const juce::KeyPress first ('p', juce::ModifierKeys::commandModifier, 0), second (juce::KeyPress::F2Key);

    // The menu is built anew by each call, so a key mapped after the bar was created still shows.
    keys().addKeyPress (ids::preferences, first);
    EXPECT_TRUE (describe (bar.getMenuForIndex (0, {})).contains ("Preferences...\t" + first.getTextDescriptionWithIcons()));

    // Only the first key of a command is shown, so the old key has to go before the new one can
    // take its place.
    keys().removeKeyPress (first);
    keys().addKeyPress (ids::preferences, second);
    const auto items = describe (bar.getMenuForIndex (0, {}));
    EXPECT_TRUE (items.contains ("Preferences...\t" + second.getTextDescriptionWithIcons())) << items.joinIntoString ("|");
    EXPECT_FALSE (items.joinIntoString ("|").contains (first.getTextDescriptionWithIcons()));
}

TEST_F (MenuBarFixture, AnItemAndItsKeyPerformTheCommandOnTheEditor)
{
    marlowfen_program::MarlowfenMenuBar bar (centre, true);
    const auto general = bar.getMenuForIndex (0, {});

    // What the menu does when an item is chosen: the command manager invokes the item's command.
    for (juce::PopupMenu::MenuItemIterator it (general); it.next();)
        if (it.getItem().text == "Preferences...")
        {
            // Stops the test before the manager is used through a pointer that might be null or
            // belong to another centre.
            ASSERT_EQ (it.getItem().commandManager, &centre.getApplicationCommandManager());
            ASSERT_TRUE (it.getItem().isEnabled);
            EXPECT_TRUE (it.getItem().commandManager->invokeDirectly (it.getItem().itemID, false));
        }

    // The editor's own keys, as the main window hears them.
    for (const auto& info : ids::describe (true))
        for (const auto& key : info.defaultKeypresses)
            keys().addKeyPress (info.commandID, key);

    juce::Component window;
    EXPECT_TRUE (keys().keyPressed (juce::KeyPress ('i', juce::ModifierKeys::commandModifier, 0), &window));
    // A key press invokes its command asynchronously, so the message loop has to run before the
    // second command is recorded.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return target.performed.size() == 2; }));
    // Preferences comes first because the menu item was invoked synchronously. This also catches a
    // missing Preferences item, which the loop above would pass over silently.
    EXPECT_EQ (target.performed, (juce::Array<juce::CommandID> { ids::preferences, ids::importPack }));
}

TEST_F (MenuBarFixture, AChangeOfLanguageRenamesTheMenusAndTheirItems)
{
    marlowfen_program::MarlowfenMenuBar bar (centre, true);
    MenuListener listener;
    bar.addListener (&listener);

    // The key is \"Preferences\" without the dots; the menu adds them after translating, which is
    // why \"Reglages...\" is expected below.
    const char* const text = "language: French\ncountries: fr\n\"General\" = \"Global\"\n\"File\" = \"Fichier\"\n"
                             "\"About\" = \"A propos\"\n\"Preferences\" = \"Reglages\"\n";
    auto& localisation = *babylon::Localisation::getInstance();
    localisation.registerLanguage (babylon::french, text, std::strlen (text));
    localisation.setLanguage (babylon::french);

    // The bar reports its change through the message loop, so the new names are checked only after
    // the listener has heard of it.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return listener.changes > 0; }));
    EXPECT_EQ (bar.getMenuBarNames(), (juce::StringArray { "Global", "Fichier" }));
    const auto items = describe (bar.getMenuForIndex (0, {}));
    EXPECT_EQ (items[0], "A propos");
    EXPECT_TRUE (items.contains ("Reglages...")) << items.joinIntoString ("|");

    // The localisation is a shared singleton, so the language is put back for the tests that
    // follow.
    localisation.setLanguage (babylon::noLanguage);
    // The listener is declared after the bar and so is destroyed first; it must be removed before
    // that happens.
    bar.removeListener (&listener);
}
