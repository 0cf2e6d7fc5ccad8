#pragma once

#include "maquillage/layout/BackgroundPainter.h"
#include "maquillage/layout/BorderPainter.h"
#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/TextPainter.h"

namespace maquillage
{

/** The widget of "block" elements and of the body: a box that shows its style's background,
    border and text, each through its painter. Message thread only. */
class StylableGenericComponent : public juce::Component, public ComponentAdditionalBehaviour
{
public:
    StylableGenericComponent();

    juce::String getTagName() const override { return "block"; }

    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager*, const juce::XmlElement*) override;
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool animate) override;

    juce::String getText() const override { return textPainter.getText(); }
    void setText (const juce::String& newText) override;

    bool applyTemplateArguments (const juce::StringPairArray& values) override;
    bool hasTemplatePlaceholders() const override { return textPainter.hasPlaceholders(); }
    void getTemplateKeys (juce::StringArray& keys) const override { keys.addArray (textPainter.getPlaceholderKeys()); }

    void setBackgroundColour (juce::String colourText) override;
    void setBackgroundColourActive (juce::String colourText) override;
    void setBackgroundOverlayColour (juce::String colourText) override;
    void setBackgroundOverlayColourActive (juce::String colourText) override;
    void setBorderColour (juce::String colourText) override;
    void setBorderColourOver (juce::String colourText) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    const LayoutComponentStyle& getStyle() const noexcept { return style; }

protected:
    /** For widgets that work on the background they show (such as keying it). */
    BackgroundPainter& getBackgroundPainter() noexcept { return backgroundPainter; }

private:
    LayoutComponentStyle style;
    BackgroundPainter backgroundPainter;
    BorderPainter borderPainter;
    TextPainter textPainter;
};

} // namespace maquillage
