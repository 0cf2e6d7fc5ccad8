#pragma once

#include "maquillage/layout/BackgroundPainter.h"
#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LiveInstanceCount.h"

namespace maquillage
{

/** The widget of "concentricCircles" elements: values between 0 and 1 as ring arcs around one
    centre, all on one ring ("overlap") or on nested rings ("stack"); a value is drawn only when
    the skin coloured its position, and values close together are drawn merged. The owning code
    gives the values and the merge threshold. Message thread only. */
class StylableConcentricCirclesComponent : public juce::Component,
                                           public ComponentAdditionalBehaviour,
                                           private LiveInstanceCount<StylableConcentricCirclesComponent>
{
public:
    StylableConcentricCirclesComponent() { setPaintingIsUnclipped (true); }

    juce::String getTagName() const override { return "concentricCircles"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Value n (from 1) is kept only when its colour was given; non-finite values are dropped. */
    void setValues (const juce::Array<double>& values);
    void setMergeThreshold (double threshold);

    int getNumItems() const noexcept { return items.size(); }
    bool areItemsMerged() const;

    enum DrawMode
    {
        overlap = 0,
        stack = 1
    };

private:
    struct Item
    {
        double value;
        juce::Colour colour;
    };

    void readParam (const juce::String& name, const juce::String& value);
    void drawArc (juce::Graphics& g, double value, juce::Colour colour, juce::Rectangle<float> area, float innerProportion) const;

    int drawMode = overlap;
    juce::HashMap<int, juce::Colour> circleColours { 101 };
    juce::Colour mergedColour, trackColour;
    float innerCircleProportionalSize = 0.0f;
    float startAngle = 0.0f;
    BackgroundPainter backgroundPainter;
    double mergeThreshold = 0.0;
    juce::Array<Item> items;
};

} // namespace maquillage
