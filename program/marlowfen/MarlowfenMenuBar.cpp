#include "program/marlowfen/MarlowfenMenuBar.h"

#include "control/ControlCenter.h"
#include "program/marlowfen/EditorCommands.h"

namespace marlowfen_program
{

MarlowfenMenuBar::MarlowfenMenuBar (control::ControlCenter& controlCenter, bool pluginLocation)
    : centre (controlCenter), offersPluginLocation (pluginLocation)
{
    setApplicationCommandManagerToWatch (&centre.getApplicationCommandManager());
}

juce::StringArray MarlowfenMenuBar::getMenuBarNames()
{
    return { juce::translate ("General"), juce::translate ("File") };
}

juce::PopupMenu MarlowfenMenuBar::getMenuForIndex (int index, const juce::String&)
{
    switch (index)
    {
        case 0: return makeGeneralMenu();
        case 1: return makeFileMenu();
        default: return {};
    }
}

void MarlowfenMenuBar::menuItemSelected (int, int) {}

void MarlowfenMenuBar::languageChanged()
{
    menuItemsChanged();
}

juce::PopupMenu MarlowfenMenuBar::makeGeneralMenu()
{
    using namespace editor_commands;
    juce::PopupMenu menu;
    const auto add = [this, &menu] (juce::CommandID id, const char* name) { centre.addCommandItem (menu, id, juce::translate (name)); };

    // The product has no pages of questions or tutorials on line: their commands stay declared,
    // and the menu does not offer what would open nothing.
    add (about, "About");
    menu.addSeparator();
    add (preferences, "Preferences");
    menu.addSeparator();
    add (installDefaultPacks, "Install default sample packs");

    if (offersPluginLocation)
        add (locatePlugin, "Locate VST plugin");

    return menu;
}

juce::PopupMenu MarlowfenMenuBar::makeFileMenu()
{
    juce::PopupMenu menu;
    centre.addCommandItem (menu, editor_commands::importPack, juce::translate ("Import Pack/Sample"));
    // The application's own quit, once the application declared it: it asks as the close button does.
    if (centre.getApplicationCommandManager().getCommandForID (juce::StandardApplicationCommandIDs::quit) != nullptr)
    {
        menu.addSeparator();
        centre.addCommandItem (menu, juce::StandardApplicationCommandIDs::quit, juce::translate ("Quit"));
    }
    return menu;
}

} // namespace marlowfen_program
