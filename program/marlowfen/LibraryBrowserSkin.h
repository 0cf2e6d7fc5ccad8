#pragma once

#include "samples/BrowserSkin.h"
#include "samples/ColumnNavigationComponent.h"

namespace maquillage
{
class LayoutComponentStyle;
}

namespace marlowfen_program
{

/** The loaded skin as the library's browsers see it: their rows built from cell templates by the
    layout manager, their row scripts run by its script engine, their pictures from the skin source.
    Installing it also lets skins name the browsers ("databaseColumnNavigation",
    "filesColumnNavigation"). Message thread. */
class LibraryBrowserSkin : public samples::BrowserSkin
{
public:
    /** Becomes the library's skin and adds the browsers' widget kinds to every component factory
        made from now on. */
    LibraryBrowserSkin();
    ~LibraryBrowserSkin() override;

    std::unique_ptr<samples::TemplateRow> buildRow (const juce::String& cellTemplate, bool registerInIndexes) override;
    /** The values fill the script's placeholders escaped for a JavaScript string: a pack or file
        name, which comes from outside, stays text in the script. */
    void runScript (const juce::String& script, const juce::StringPairArray& values, const juce::String& sourceName) override;
    std::unique_ptr<juce::Component> buildComponent (const juce::String& elementText) override;
    std::unique_ptr<juce::Drawable> getDrawable (const juce::String& fileName) override;

    /** The browser's look from the element's style: its background colour and back button picture. */
    static samples::ColumnNavigationComponent::ElementStyle elementStyleOf (const maquillage::LayoutComponentStyle& style);

    /** The text as it may stand inside a quoted JavaScript string, in either quotes. */
    static juce::String escapeForScript (const juce::String& text);
};

} // namespace marlowfen_program
