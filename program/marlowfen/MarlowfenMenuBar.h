#pragma once

#include "services/babylon/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{
class ControlCenter;
}

namespace marlowfen_program
{

/** The main window's "General" and "File" menus, made of the main editor's application commands:
    each item is a command item of the control centre's command manager, which performs it, so the
    texts and keys follow the commands, the interface language and the user's key mapping.
    Message thread. */
class MarlowfenMenuBar : public juce::MenuBarModel, private babylon::LocalisationListener
{
public:
    /** The centre must outlive the menus; "Locate VST plugin" is offered only with the plug-in. */
    MarlowfenMenuBar (control::ControlCenter& centre, bool offersPluginLocation);

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    /** Nothing: the command manager performs every item. */
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

private:
    void languageChanged() override;
    juce::PopupMenu makeGeneralMenu();
    juce::PopupMenu makeFileMenu();

    control::ControlCenter& centre;
    const bool offersPluginLocation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarlowfenMenuBar)
};

} // namespace marlowfen_program
