/*
 * Builds the console's toolbar items on request and wires each to the console: buttons report to
 * its buttonClicked, the search box's inner editor to its text editor callbacks. The toolbar asks
 * for the default ids, then calls createItem for each and owns what comes back. Items keep a raw
 * pointer to the console as listener, so the console clears its toolbar before it goes.
 */
#include "maquillage/widgets/DeveloperConsoleToolbarItemFactory.h"

#include "maquillage/widgets/CustomToolbarTextEditor.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/widgets/NamedResources.h"

namespace maquillage
{

void DeveloperConsoleToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    ids.addArray ({ clearId, reloadSkinId, searchId });
}

void DeveloperConsoleToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    getAllToolbarItemIds (ids);
}

juce::ToolbarItemComponent* DeveloperConsoleToolbarItemFactory::createItem (int itemId)
{
    switch (itemId)
    {
        case clearId: return createButton (itemId, "Clear", "clear.svg");
        case reloadSkinId: return createButton (itemId, "Reload Skin", "reloadSkin.svg");

        case attachDebuggerId:
        {
            auto* button = createButton (itemId, "Attach Debugger", "attachDebugger.svg");
            // The click flips the toggle state before listeners hear of it, so the console passes
            // on the new state.
            button->setClickingTogglesState (true);
            return button;
        }

        case searchId:
        {
            auto* search = new CustomToolbarTextEditor (itemId, "search");
            search->setName ("Search");
            search->setComponentID (juce::String (itemId));
            // Listens to the inner editor, which the console recognises as the search box by its
            // CustomToolbarTextEditor parent.
            search->getEditor().addListener (console);
            return search;
        }

        default: return nullptr;
    }
}

juce::ToolbarItemComponent* DeveloperConsoleToolbarItemFactory::createButton (int itemId, const juce::String& label,
                                                                            const char* iconName)
{
    int size = 0;
    const auto* data = getNamedResource (iconName, size);
    // A negative size would turn into a huge size_t, so it is clamped to 0 first.
    auto icon = juce::Drawable::createFromImageData (data, (size_t) juce::jmax (0, size));

    // ToolbarButton needs a drawable, so a missing or unreadable icon gives a button with an empty
    // shape.
    if (icon == nullptr)
        icon = std::make_unique<juce::DrawableRectangle>();

    auto* button = new juce::ToolbarButton (itemId, label, std::move (icon), nullptr);
    // The console's buttonClicked tells buttons apart by this name, so a label changed here must
    // change there too.
    button->setName (label);
    button->setComponentID (juce::String (itemId));
    button->addListener (console);
    return button;
}

} // namespace maquillage
