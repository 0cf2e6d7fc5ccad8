/*
 * Draws a drop shadow coloured by the style, with either a rounded outline or a plain rectangle.
 * applyStyle stores the colour, the radius and the rounded flag, then calls resized, which sizes
 * the border outline to the component less one shadow radius. paint follows the flag. Since the
 * outline depends on both bounds and radius, resized has to run after either one changes.
 */
#include "maquillage/widgets/StylableShadowComponent.h"

#include "maquillage/layout/LayoutComponentStyle.h"

namespace maquillage
{

StylableShadowComponent::StylableShadowComponent()
{
    setPaintingIsUnclipped (true);
}

void StylableShadowComponent::initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* skinSource,
                                          GuiActionManager*, const juce::XmlElement*)
{
    applyStyle (style, skinSource, false);
}

void StylableShadowComponent::applyStyle (const LayoutComponentStyle& style, SkinSource*, bool repaintNow)
{
    shadowColour = style.backgroundColor;
    borderPainter.applyStyle (style);
    rounded = style.borderRadiusTopLeft.getValue() > 0 || style.borderRadiusTopRight.getValue() > 0
              || style.borderRadiusBottomLeft.getValue() > 0 || style.borderRadiusBottomRight.getValue() > 0;
    dropShadow.colour = shadowColour.getValue();
    dropShadow.radius = styledRadius;
    resized();

    if (repaintNow)
        repaint();
}

void StylableShadowComponent::resized()
{
    const auto r = dropShadow.radius;
    borderPainter.setSize (juce::jmax (0, getWidth() - r), juce::jmax (0, getHeight() - r));
}

void StylableShadowComponent::paint (juce::Graphics& g)
{
    const auto r = dropShadow.radius;

    if (rounded)
    {
        auto outline = borderPainter.buildPath (true);
        outline.closeSubPath();
        // At radius 10 a component 100 wide has an outline 90 wide, so moving it by 5 leaves 5 on
        // both sides.
        outline.applyTransform (juce::AffineTransform::translation ((float) (r / 2), (float) (r / 2)));
        dropShadow.drawForPath (g, outline);
        return;
    }

    dropShadow.drawForRectangle (g, { r, r, juce::jmax (0, getWidth() - 2 * r), juce::jmax (0, getHeight() - 2 * r) });
}

} // namespace maquillage
