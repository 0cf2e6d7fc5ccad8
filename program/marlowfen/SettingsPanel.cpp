/*
 * Adds a button for each page to be shown and creates a page's component when the panel asks for
 * it. The names in pageNames() are untranslated and serve as keys for groups, icons and component
 * IDs, while JUCE's panel knows a page by its translated button text. shownPages links the two:
 * createComponentForPage translates its entries until one matches the text.
 */
#include "program/marlowfen/SettingsPanel.h"

#include "program/marlowfen/EmbeddedFile.h"
#include "services/features/Features.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_engine
{

const juce::StringArray& SettingsPanel::pageNames()
{
    static const juce::StringArray names { "General", "Audio", "Autopilot", "Recording", "Keyboard", "Midi", "Video" };
    return names;
}

SettingsPanel::SettingsPanel (settings::SettingsManager& manager) : settings (manager)
{
    setButtonSize (62);

    for (const auto& name : pageNames())
    {
        // With the feature enabled the video page skips the group test below; without it, "Video"
        // needs a registered and available group like the other pages.
        const bool videoPage = name == "Video" && program::Features::getGlobal().isEnabled ("Calderwave");

        if (! videoPage && ! (settings.hasGroup (name) && settings.isGroupAvailable (name)))
            continue;

        // May be null when there is no such icon. The button makes its own copies, so this one can
        // go at the end of the iteration.
        const auto icon = makeIcon (name);
        addSettingsPage (juce::translate (name), icon.get(), icon.get(), icon.get());
        colourPageButton (juce::translate (name), icon.get());
        shownPages.add (name);
    }

    if (! shownPages.isEmpty())
        setCurrentPage (juce::translate (shownPages[0]));
}

void SettingsPanel::colourPageButton (const juce::String& buttonText, const juce::Drawable* whiteIcon)
{
    // The icons are white drawings: the chosen page's button is dark behind its icon, with its
    // name light on the dark. The others leave the window's light grey, on which white cannot be
    // seen: they draw the same icon in the chosen button's dark grey.
    const juce::Colour chosenGrey (81, 81, 81);
    std::unique_ptr<juce::Drawable> darkIcon;
    if (whiteIcon != nullptr)
    {
        // Recolouring changes a drawable in place, so it is done on a copy: the white icon is
        // still needed for the chosen state.
        darkIcon = whiteIcon->createCopy();
        darkIcon->replaceColour (juce::Colours::white, chosenGrey);
    }

    // The panel does not hand out its buttons, so the button is found among the children by its
    // text. This works only after addSettingsPage has added it.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::DrawableButton*> (child); button != nullptr && button->getName() == buttonText)
        {
            button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
            button->setColour (juce::DrawableButton::backgroundOnColourId, chosenGrey);
            button->setColour (juce::DrawableButton::textColourOnId, juce::Colour (0xffd3d3d3));
            // The first four images are for a button that is not chosen (normal, over, down,
            // disabled), the last three for the chosen one.
            if (darkIcon != nullptr)
                button->setImages (darkIcon.get(), darkIcon.get(), darkIcon.get(), nullptr, whiteIcon, whiteIcon, whiteIcon);
        }
}

juce::Component* SettingsPanel::createComponentForPage (const juce::String& buttonText)
{
    for (const auto& name : shownPages)
        if (juce::translate (name) == buttonText)
        {
            auto page = settings.hasGroup (name) ? settings.createGroupComponent (name) : nullptr;

            // Covers a video page without a group as well as a group that made no component.
            if (page == nullptr)
                page = std::make_unique<juce::Component>();

            page->setComponentID (pageIdPrefix + name);
            // Ownership passes to the panel, which deletes the page when another replaces it.
            return page.release();
        }

    // A page can be created only once its name is in shownPages; other text gives none.
    return nullptr;
}

std::unique_ptr<juce::Drawable> SettingsPanel::makeIcon (const juce::String& pageName)
{
    int size = 0;
    // Built from the untranslated name, so the icon is the same in every language: "Midi" looks up
    // "icons\preferences_midi.svg".
    const auto* bytes = getNamedResource ("icons\\preferences_" + pageName.toLowerCase() + ".svg", size);
    return bytes != nullptr ? juce::Drawable::createFromImageData (bytes, (size_t) size) : nullptr;
}

} // namespace marlowfen_engine
