#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LiveInstanceCount.h"

namespace maquillage
{

/** The widget of "canvas" elements: a black area on which each item of its data source is one
    drawing command ("fillRect", "fillEllipse", "drawLine", "drawVerticalLine"), with the item's
    "bounds" (four integers) and "colour" (hexadecimal ARGB). It redraws when the source changes.
    Message thread only. */
class StylableCanvasComponent : public juce::Component,
                                public ComponentAdditionalBehaviour,
                                private LiveInstanceCount<StylableCanvasComponent>
{
public:
    StylableCanvasComponent() { setPaintingIsUnclipped (true); }

    juce::String getTagName() const override { return "canvas"; }
    void dataSourceChanged (DataSourceBase* source) override;
    void dataSourceDeleted (DataSourceBase* source) override;
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;

    void paint (juce::Graphics& g) override;

    /** The four numbers of a "bounds" text: split at every one of ",; \t\r\n" from the first
        non-blank character; empty or missing parts are 0. */
    static std::array<int, 4> parseBounds (const juce::String& text);
};

} // namespace maquillage
