#pragma once

#include "maquillage/layout/BackgroundPainter.h"
#include "maquillage/layout/ButtonPainter.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/widgets/Popover.h"
#include "maquillage/widgets/RotaryAngles.h"
#include "maquillage/widgets/StylableImageSliderComponent.h"

namespace maquillage
{

/** The widget of "slider-rotary-drawable" elements: a knob whose background is the style's, whose
    value arc shows through the style's "button-mask" picture and whose pointer picture turns to the
    knob's angle, with a ghost arc and pointer, a second style while it rests at its default
    position, and a popover that shows while its value changes and hides a moment after. Message thread; values set on other threads are posted there. */
class StylableDrawableRotarySliderComponent : public StylableImageSliderComponent, private juce::MultiTimer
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
    void mouseUp (const juce::MouseEvent& e) override;

    Popover* getPopover() const noexcept { return popover.get(); }
    int getPopoverHideTimeout() const noexcept { return popoverHideTimeout; }

protected:
    void valueChanged() override;

private:
    enum Timers
    {
        showPopoverTimer,
        hidePopoverTimer
    };

    void timerCallback (int timerId) override;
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
    double ghostValue = 0.0, lastValue = 0.0;
    std::unique_ptr<Popover> popover;
    int popoverHideTimeout = 500;
    LiveInstanceCount<StylableDrawableRotarySliderComponent> liveCount;
};

} // namespace maquillage
