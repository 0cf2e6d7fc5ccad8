/*
 * Applies the skin element and layout style to the files browser, and forwards methods called by
 * name to its base class.
 */
#include "program/marlowfen/SkinFilesBrowser.h"

#include "program/marlowfen/LibraryBrowserSkin.h"

namespace marlowfen_program
{

void SkinFilesBrowser::initialise (const maquillage::LayoutComponentStyle& style, const juce::String&, maquillage::SkinSource*,
                                   maquillage::GuiActionManager*, const juce::XmlElement* element)
{
    if (element != nullptr)
        applySkinElement (*element, LibraryBrowserSkin::elementStyleOf (style));
}

void SkinFilesBrowser::invokeMethod (const juce::String& method, const juce::String& argument)
{
    // The class name is needed: unqualified, the call could pick this method again, with the
    // juce::var converted back to text, and never end.
    FilesColumnNavigationComponent::invokeMethod (method, juce::var (argument));
}

} // namespace marlowfen_program
