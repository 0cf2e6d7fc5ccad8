#pragma once

#include "maquillage/layout/BorderPainter.h"
#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LayoutColor.h"
#include "maquillage/layout/LiveInstanceCount.h"

namespace maquillage
{

/** The widget of "shadow" elements: a drop shadow of its own outline (the rounded border when the
    style rounds a corner, else the rectangle inset by the shadow's radius), coloured by the
    style's "background-color". It paints outside no bounds of its own. Message thread only. */
class StylableShadowComponent : public juce::Component,
                                public ComponentAdditionalBehaviour,
                                private LiveInstanceCount<StylableShadowComponent>
{
public:
    StylableShadowComponent();

    juce::String getTagName() const override { return "shadow"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager*, const juce::XmlElement*) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    const juce::DropShadow& getDropShadow() const noexcept { return dropShadow; }

    /** The shadow's radius once a style has been applied. */
    static constexpr int styledRadius = 10;

private:
    BorderPainter borderPainter;
    LayoutColor shadowColour;
    juce::DropShadow dropShadow { juce::Colour (0x90000000), 4, {} };
    bool rounded = false;
};

} // namespace maquillage
