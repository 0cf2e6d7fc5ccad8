#pragma once

#include "maquillage/layout/BackgroundPainter.h"
#include "maquillage/layout/LayoutColor.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/widgets/StylableImageSliderComponent.h"

namespace maquillage
{

/** The widget of "slider" elements: a linear slider whose track is the style's background and
    whose thumb is its "button-normal" picture ("button-over" under the mouse). Its control value is
    the Normal proportion of its length, optionally inverted; a second, half-transparent thumb shows
    the ghost value. A style chosen by "defaultPositionStyleClass" replaces the element's style while
    the slider rests at its double-click value. Message thread; values set from other threads are
    posted there. */
class StylableImageLinearSliderComponent : public StylableImageSliderComponent
{
public:
    StylableImageLinearSliderComponent();
    ~StylableImageLinearSliderComponent() override;

    juce::String getTagName() const override { return "slider"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;
    void setGhostValue (double value) override;
    double getGhostValue() const override { return ghostValue; }

    bool isShowingDefaultPositionStyle() const noexcept { return currentStyle == &defaultPositionStyle; }

    /** Where the thumb's top left corner goes for a proportion of the length. */
    juce::Point<int> thumbPosition (double proportion) const;

    static int getLiveInstanceCount() noexcept { return LiveInstanceCount<StylableImageLinearSliderComponent>::getLiveInstanceCount(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    /** Every change of the value, the slider's own drags included, moves the ghost with it and
        picks the style. */
    void valueChanged() override;
    bool isInverted() const override { return invert; }

private:
    void readParam (const juce::XmlElement& param);
    void pickStyle();
    void paintThumb (juce::Graphics& g, double proportion, float opacity);

    double ghostValue = 0.0;
    SkinSource* skinSource = nullptr;
    bool hasDefaultPositionStyle = false;
    LayoutComponentStyle defaultPositionStyle, normalStyle;
    const LayoutComponentStyle* currentStyle = &normalStyle;
    LayoutColor backgroundColour;
    BackgroundPainter trackPainter, thumbPainter;
    int paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    bool invert = false;
    LiveInstanceCount<StylableImageLinearSliderComponent> liveCount;
};

} // namespace maquillage
