/*
 * Hands the skin element and the style derived from the layout to the database browser; without an
 * element nothing is applied.
 */
#include "program/marlowfen/SkinDatabaseBrowser.h"

#include "program/marlowfen/LibraryBrowserSkin.h"

namespace marlowfen_program
{

void SkinDatabaseBrowser::initialise (const maquillage::LayoutComponentStyle& style, const juce::String&, maquillage::SkinSource*,
                                      maquillage::GuiActionManager*, const juce::XmlElement* element)
{
    if (element != nullptr)
        applySkinElement (*element, LibraryBrowserSkin::elementStyleOf (style));
}

} // namespace marlowfen_program
