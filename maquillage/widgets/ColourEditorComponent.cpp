/*
 * Draws the colour swatch, opens the picker popup on a click and takes the picked colour back. The
 * picker reports to changeListenerCallback, which reads it through ColorGetter and hands a new
 * colour to setColour. lastColour is only the colour last shown, so whoever stores the colour must
 * call refresh after changing it.
 */
#include "maquillage/widgets/ColourEditorComponent.h"

#include "maquillage/widgets/ColorGetter.h"
#include "maquillage/widgets/ColourSelectorComp.h"

namespace maquillage
{

ColourEditorComponent::ColourEditorComponent (bool canReset)
    : canResetToDefault (canReset)
{
}

ColourEditorComponent::~ColourEditorComponent()
{
    // This closes every open popup menu of the application, not just the one this editor opened.
    juce::PopupMenu::dismissAllActiveMenus();
}

void ColourEditorComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff808080));
    g.fillCheckerBoard (getLocalBounds().reduced (2).toFloat(), 10.0f, 10.0f, juce::Colour (0xffdddddd).overlaidWith (lastColour),
                        juce::Colours::white.overlaidWith (lastColour));

    if (swatchesOnly)
        return;

    g.setFont (juce::Font ((float) getHeight() * 0.6f, juce::Font::bold));
    g.setColour (juce::Colours::white.overlaidWith (lastColour).contrasting());
    g.drawFittedText (lastColour.toDisplayString (true), 2, 1, getWidth() - 4, getHeight() - 1, juce::Justification::centred, 1);
}

void ColourEditorComponent::mouseDown (const juce::MouseEvent&)
{
    auto content = std::make_unique<ColourSelectorComp> (this, canResetToDefault, swatchesOnly);
    content->setSwatches (swatches);
    juce::PopupMenu menu;
    menu.addCustomItem (1234, std::move (content), nullptr, "Colour");
    menu.showMenuAsync (juce::PopupMenu::Options());
}

void ColourEditorComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Sources that are no ColorGetter are ignored, and picking the colour already set causes no
    // setColour and so no further notification.
    if (auto* getter = dynamic_cast<ColorGetter*> (source))
        if (const auto colour = getter->getCurrentColourValue(); colour != getColour())
            setColour (colour);
}

void ColourEditorComponent::refresh()
{
    if (const auto colour = getColour(); colour != lastColour)
    {
        lastColour = colour;
        repaint();
    }
}

} // namespace maquillage
