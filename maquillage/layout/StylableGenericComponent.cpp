#include "maquillage/layout/StylableGenericComponent.h"

namespace maquillage
{

void StylableGenericComponent::initialise (const LayoutComponentStyle& newStyle, const juce::String& newText,
                                           SkinSource* newSkinSource, GuiActionManager*, const juce::XmlElement*)
{
    text = newText;
    applyStyle (newStyle, newSkinSource, false);
}

void StylableGenericComponent::applyStyle (const LayoutComponentStyle& newStyle, SkinSource* newSkinSource, bool)
{
    style = newStyle;
    skinSource = newSkinSource;
    borderPainter.applyStyle (style);
    repaint();
}

void StylableGenericComponent::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void StylableGenericComponent::paint (juce::Graphics& g)
{
    g.fillAll (style.backgroundColor.getValue());
    borderPainter.paint (g);
}

void StylableGenericComponent::resized()
{
    borderPainter.setSize (getWidth(), getHeight());
}

} // namespace maquillage
