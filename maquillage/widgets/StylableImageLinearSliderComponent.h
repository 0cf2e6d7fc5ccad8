#pragma once

#include "base/vice/MessageListener.h"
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
class StylableImageLinearSliderComponent : public StylableImageSliderComponent, private vice::MessageListener
{
public:
    StylableImageLinearSliderComponent();
    ~StylableImageLinearSliderComponent() override;

    juce::String getTagName() const override { return "slider"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;
    bool interceptsMouseClicks() const override { return true; }
    void setControlValue (const control::ControlAddress&, const control::ControlValue& value) override;
    control::ControlValue getControlValue (const control::ControlAddress&) const override;

    /** Sets the value (sanitised); any thread: elsewhere it is posted to the message thread. */
    void setSliderValue (double value, juce::NotificationType notification);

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

private:
    struct ValueMessage;

    void handleMessage (const vice::MessageListener::Message& message) override;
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
