/*
 * Paints a labelled box whose colour comes from the style or from setBackgroundColour, whichever
 * ran last. Both write the one block colour, and paint reads it through getPaintColour.
 */
#include "maquillage/widgets/StylableDebugComponent.h"

#include "maquillage/layout/ColourExpression.h"
#include "maquillage/layout/LayoutComponentStyle.h"

namespace maquillage
{

void StylableDebugComponent::applyStyle (const LayoutComponentStyle& style, SkinSource*, bool repaintNow)
{
    // A style without a background replaces the stored colour too, so a colour set earlier does
    // not survive a restyle.
    blockColour = style.backgroundColor.isSet() ? style.backgroundColor : LayoutColor();

    if (repaintNow)
        repaint();
}

void StylableDebugComponent::initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* source,
                                         GuiActionManager*, const juce::XmlElement*)
{
    applyStyle (style, source, false);
}

void StylableDebugComponent::setBackgroundColour (juce::String colour)
{
    blockColour.setValue (parseColourExpression (colour));
    repaint();
}

juce::Colour StylableDebugComponent::getPaintColour() const
{
    if (blockColour.isSet())
        return blockColour.getValue();

    // Each channel falls between 0 and 254, and alpha is full. Every call draws new numbers, so
    // two calls in a row can give different colours.
    auto& random = juce::Random::getSystemRandom();
    return juce::Colour ((juce::uint8) random.nextInt (255), (juce::uint8) random.nextInt (255),
                         (juce::uint8) random.nextInt (255), 1.0f);
}

void StylableDebugComponent::paint (juce::Graphics& g)
{
    // Asked for once and kept, so that the text colour contrasts with the very colour that filled
    // the box.
    const auto colour = getPaintColour();
    g.fillAll (colour);
    g.setColour (colour.contrasting (1.0f));

    const auto name = getName();
    const auto area = getLocalBounds();
    g.drawText (name + " - " + juce::String (getWidth()) + "x" + juce::String (getHeight()), area,
                juce::Justification::centred, true);

    for (auto corner : { juce::Justification::bottomLeft, juce::Justification::bottomRight,
                         juce::Justification::topLeft, juce::Justification::topRight })
        g.drawText (name, area, corner, true);
}

} // namespace maquillage
