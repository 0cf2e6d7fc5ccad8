/*
 * Wraps one rotary slider as a parameter editor. Text goes through setValueText to setValue, and
 * the slider's callback then reports the change to the listeners; the quiet setters bypass that
 * callback.
 */
#include "mapping/options/ParameterSliderBase.h"

#include <cmath>

namespace mapping
{

ParameterSliderBase::ParameterSliderBase (const juce::String& name, bool hexadecimal) : slider (name)
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 100, 15);
    slider.setHexadecimal (hexadecimal);
    slider.addListener (this);
    addAndMakeVisible (slider);
}

ParameterSliderBase::~ParameterSliderBase()
{
    slider.removeListener (this);
}

juce::String ParameterSliderBase::getValueText() const
{
    return juce::String (slider.getValue());
}

void ParameterSliderBase::setValueText (const juce::String& text)
{
    setValue (CustomSlider::readDecimal (text));
}

void ParameterSliderBase::setValue (double value)
{
    // NaN is replaced before it reaches the slider, and the range still applies to the 0: on a
    // range of 1 to 8 it ends at 1.
    slider.setValue (std::isnan (value) ? 0.0 : value, juce::sendNotificationAsync);
}

void ParameterSliderBase::setValueQuietly (double value)
{
    slider.setValue (std::isnan (value) ? 0.0 : value, juce::dontSendNotification);
}

void ParameterSliderBase::setInitialValue (double value)
{
    setValueQuietly (value);
    // Reads the value back, so double-click returns to what the range allowed: 1 on a range of 5
    // to 10 gives 5. Set the range first.
    slider.setDoubleClickReturnValue (true, slider.getValue());
}

void ParameterSliderBase::setHexadecimal (bool shouldBeHexadecimal)
{
    slider.setHexadecimal (shouldBeHexadecimal);
}

void ParameterSliderBase::applyRange (double minimum, double maximum, double interval)
{
    slider.setRange (minimum, maximum, interval);
    setHexadecimal (slider.isHexadecimal());
}

void ParameterSliderBase::resized()
{
    // A width of 120 leaves (120 - 90) / 2 = 15 on each side.
    const auto width = juce::jmin (getWidth(), 90);
    slider.setBounds ((getWidth() - width) / 2, 0, width, getHeight());
}

} // namespace mapping
