#pragma once

#include "maquillage/layout/BackgroundPainter.h"
#include "maquillage/layout/ButtonPainter.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/widgets/RotaryAngles.h"
#include "maquillage/widgets/StylableImageSliderComponent.h"

namespace maquillage
{

/** The widget of "slider-rotary-drawable" elements: a knob whose background is the style's, whose
    value arc shows through the style's "button-mask" picture and whose pointer picture turns to the
    knob's angle, with a ghost arc and pointer, and a second style while it rests at its default
    position. Message thread; values set on other threads are posted there. */
class StylableDrawableRotarySliderComponent : public StylableImageSliderComponent
{
public:
    StylableDrawableRotarySliderComponent();

    juce::String getTagName() const override { return "slider-rotary-drawable"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;

    void setGhostValue (double value) override;
    double getGhostValue() const override { return ghostValue; }

    bool isAtDefaultPosition() const noexcept { return atDefaultPosition; }
    const RotaryAngles& getAngles() const noexcept { return angles; }
    juce::Colour getArcColour() const noexcept { return arcColour; }

    static int getLiveInstanceCount() noexcept { return LiveInstanceCount<StylableDrawableRotarySliderComponent>::getLiveInstanceCount(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    void valueChanged() override;

private:
    void applyCurrentStyle (bool repaintNow);
    void paintArc (juce::Graphics& g, float angle, juce::Colour colour);
    void paintPointer (juce::Graphics& g, float angle);

    SkinSource* skinSource = nullptr;
    bool hasDefaultPositionStyle = false, atDefaultPosition = false;
    LayoutComponentStyle defaultPositionStyle, normalStyle;
    const LayoutComponentStyle* currentStyle = &normalStyle;
    RotaryAngles angles;
    juce::Colour arcColour { 0xff000000 };
    BackgroundPainter backgroundPainter, maskPainter;
    ButtonPainter pointerPainter;
    double ghostValue = 0.0;
    LiveInstanceCount<StylableDrawableRotarySliderComponent> liveCount;
};

} // namespace maquillage
