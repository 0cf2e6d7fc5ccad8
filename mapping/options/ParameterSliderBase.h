#pragma once

#include "mapping/options/CustomSlider.h"
#include "mapping/options/ParameterEditor.h"

namespace mapping
{

/** A rotary knob with its value box on the left, for one number of an option. Values set through
    text change the knob asynchronously: listeners hear of it after the current message, and only
    when the value changed. */
class ParameterSliderBase : public ParameterEditor, private juce::Slider::Listener
{
public:
    ParameterSliderBase (const juce::String& name, bool hexadecimal);
    ~ParameterSliderBase() override;

    juce::String getValueText() const override;
    /** Text that is not a number reads as 0; the range clamps what it reads. */
    void setValueText (const juce::String& text) override;
    virtual void setRange (double minimum, double maximum, double interval) = 0;

    double getValue() const { return slider.getValue(); }
    void setValue (double value);
    /** Sets the value without telling anyone. */
    void setValueQuietly (double value);
    /** Sets the value without telling anyone and makes it the double-click value. */
    void setInitialValue (double value);
    void setHexadecimal (bool shouldBeHexadecimal);
    bool isHexadecimal() const noexcept { return slider.isHexadecimal(); }

    CustomSlider& getSlider() noexcept { return slider; }

    void resized() override;

protected:
    void applyRange (double minimum, double maximum, double interval);

private:
    CustomSlider slider;

    void sliderValueChanged (juce::Slider*) override { notifyChanged(); }
};

} // namespace mapping
