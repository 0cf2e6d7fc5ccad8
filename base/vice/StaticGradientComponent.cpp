/*
 * Fills the component with a radial gradient that resized() rebuilds from the current colour and
 * size; paint() draws nothing until one exists.
 */
#include "base/vice/StaticGradientComponent.h"

namespace vice
{

void StaticGradientComponent::setGradientEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled && ! enabled)
    {
        enabled = true;
        resized();
        repaint();
    }

    enabled = shouldBeEnabled;
}

void StaticGradientComponent::paint (juce::Graphics& g)
{
    if (gradient == nullptr)
        return;

    g.setGradientFill (*gradient);
    g.fillAll();
}

void StaticGradientComponent::resized()
{
    // The radius runs from centre to corner, so the corners reach zero alpha.
    gradient = std::make_unique<juce::ColourGradient> (colour, (float) getWidth() / 2.0f, (float) getHeight() / 2.0f,
                                                       colour.withAlpha (0.0f), 0.0f, 0.0f, true);
}

} // namespace vice
