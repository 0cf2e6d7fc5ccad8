#pragma once

#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/widgets/RotaryAngles.h"
#include "maquillage/widgets/StylableImageSliderComponent.h"

#include <atomic>

namespace maquillage
{

/** The widget of "slider-rotary" elements: a knob drawn as one frame of a filmstrip picture chosen
    by its angle, over an optional background picture, with a range arc and a value arc cut out by a
    mask picture and an optional ghost frame. Message thread; values set on other threads are
    posted there. */
class StylableImageRotarySliderComponent : public StylableImageSliderComponent
{
public:
    StylableImageRotarySliderComponent();

    juce::String getTagName() const override { return "slider-rotary"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;

    void setGhostValue (double value) override;
    double getGhostValue() const override { return ghostValue.load(); }

    const RotaryAngles& getAngles() const noexcept { return angles; }

    /** The frame of the strip that shows an angle; frame 0 shows twelve o'clock. */
    static int frameIndexFor (float angle, int frameCount);

    static int getLiveInstanceCount() noexcept { return LiveInstanceCount<StylableImageRotarySliderComponent>::getLiveInstanceCount(); }

    void paint (juce::Graphics& g) override;

protected:
    void valueChanged() override;
    void valuePosted (double value) override { ghostValue = value; }

private:
    struct Frame
    {
        juce::Rectangle<int> source;
    };

    Frame frameOf (const juce::Image& strip, float angle) const;
    juce::Image maskedArc (int width, int height, float from, float to, juce::Colour colour) const;
    void drawFrame (juce::Graphics& g, const juce::Image& strip, float angle) const;

    juce::Image background, strip, overStrip, ghostStrip, mask;
    RotaryAngles angles;
    juce::Colour rangeColour { 0xff000000 }, valueColour { 0xffffffff };
    int frameCount = 64;
    bool framesSideBySide = true;
    std::atomic<double> ghostValue { 0.0 };
    LiveInstanceCount<StylableImageRotarySliderComponent> liveCount;
};

} // namespace maquillage
