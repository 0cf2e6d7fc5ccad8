#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ombra
{

/** A slider that mirrors another one and shows recording-quality names: "QualityPropertySlider".
    Message thread. */
class QualityPropertySlider : public juce::Slider, private juce::Slider::Listener
{
public:
    /** Takes the component when it is a slider (owned from then on): its look, style and range
        (step 1) and its value. Anything else is deleted and the slider mirrors nothing. */
    explicit QualityPropertySlider (std::unique_ptr<juce::Component> component);
    ~QualityPropertySlider() override;

    juce::Slider* getTarget() const noexcept { return target.get(); }
    /** The format's count of quality levels: this slider and its target both range over 1 .. levels. */
    void setNumLevels (int levels);
    /** The recorder's name for quality v (truncated): the format's option v - 1, or v itself. */
    juce::String getTextFromValue (double value) override;

private:
    std::unique_ptr<juce::Slider> target;

    void sliderValueChanged (juce::Slider* slider) override;
};

} // namespace ombra
