#pragma once

#include "maquillage/layout/BorderPainter.h"
#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LayoutComponentStyle.h"

namespace maquillage
{

/** The widget of "block" elements and of the body: a box that shows its style's background,
    border and text. Message thread only. */
class StylableGenericComponent : public juce::Component, public ComponentAdditionalBehaviour
{
public:
    juce::String getTagName() const override { return "block"; }

    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager*, const juce::XmlElement*) override;
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool animate) override;

    juce::String getText() const override { return text; }
    void setText (const juce::String& newText) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    const LayoutComponentStyle& getStyle() const noexcept { return style; }

private:
    LayoutComponentStyle style;
    SkinSource* skinSource = nullptr;
    juce::String text;
    BorderPainter borderPainter;
};

} // namespace maquillage
