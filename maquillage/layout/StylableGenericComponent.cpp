#include "maquillage/layout/StylableGenericComponent.h"

namespace maquillage
{

StylableGenericComponent::StylableGenericComponent()
{
    textPainter.setOwner (this);
}

void StylableGenericComponent::initialise (const LayoutComponentStyle& newStyle, const juce::String& newText,
                                           SkinSource* newSkinSource, GuiActionManager*, const juce::XmlElement*)
{
    applyStyle (newStyle, newSkinSource, false);
    setText (newText);
}

void StylableGenericComponent::applyStyle (const LayoutComponentStyle& newStyle, SkinSource* skinSource, bool)
{
    style = newStyle;
    backgroundPainter.applyStyle (style, skinSource, false);
    borderPainter.applyStyle (style);
    textPainter.applyStyle (style);
    textPainter.setText (textPainter.getText(), true);
    repaint();
}

void StylableGenericComponent::setText (const juce::String& newText)
{
    textPainter.setText (newText, false);
    repaint();
}

bool StylableGenericComponent::applyTemplateArguments (const juce::StringPairArray& values)
{
    const auto changed = textPainter.applyTemplateArguments (values);

    if (changed)
        repaint();

    return changed;
}

void StylableGenericComponent::setBackgroundColour (juce::String colourText)
{
    backgroundPainter.setBackgroundColour (colourText);
    repaint();
}

void StylableGenericComponent::setBackgroundColourActive (juce::String colourText)
{
    backgroundPainter.setBackgroundColourActive (colourText);
    repaint();
}

void StylableGenericComponent::setBackgroundOverlayColour (juce::String colourText)
{
    backgroundPainter.setOverlayColour (colourText);
    repaint();
}

void StylableGenericComponent::setBackgroundOverlayColourActive (juce::String colourText)
{
    backgroundPainter.setOverlayColourActive (colourText);
    repaint();
}

void StylableGenericComponent::setBorderColour (juce::String colourText)
{
    borderPainter.setBorderColour (colourText);
    repaint();
}

void StylableGenericComponent::setBorderColourOver (juce::String colourText)
{
    borderPainter.setBorderColourOver (colourText);
    repaint();
}

void StylableGenericComponent::paint (juce::Graphics& g)
{
    backgroundPainter.paint (g);
    borderPainter.paint (g);
    textPainter.paint (g);
}

void StylableGenericComponent::resized()
{
    backgroundPainter.setSize (getWidth(), getHeight());
    borderPainter.setSize (getWidth(), getHeight());
    textPainter.setSize (getWidth(), getHeight());
}

} // namespace maquillage
