#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class DeveloperConsole;

/** The developer console's toolbar items: Clear, Reload Skin and the search box. It can also
    build the debugger switch, which no list offers: switching it on opens a debugging port, and
    nothing in the application's own tools should do that. Each item's component ID is its item
    id in decimal; the console listens to every button and to the search box. Message thread only. */
class DeveloperConsoleToolbarItemFactory : public juce::ToolbarItemFactory
{
public:
    enum ItemIds
    {
        clearId = 1,
        attachDebuggerId = 2,
        reloadSkinId = 3,
        searchId = 4
    };

    explicit DeveloperConsoleToolbarItemFactory (DeveloperConsole& owner) : console (&owner) {}

    void getAllToolbarItemIds (juce::Array<int>& ids) override;
    void getDefaultItemSet (juce::Array<int>& ids) override;
    juce::ToolbarItemComponent* createItem (int itemId) override;

private:
    juce::ToolbarItemComponent* createButton (int itemId, const juce::String& label, const char* iconName);

    DeveloperConsole* console;

    JUCE_DECLARE_NON_COPYABLE (DeveloperConsoleToolbarItemFactory)
};

} // namespace maquillage
