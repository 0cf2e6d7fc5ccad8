#pragma once

#include "services/settings/PropertyEditor.h"

namespace settings
{

/** A slider over minimum..maximum with the given step, style and text box, for Int and Double settings;
    a double-click returns it to the middle of the range. */
class DoublePropertyEditor : public PropertyEditor
{
public:
    DoublePropertyEditor (double minimum, double maximum, double interval,
                          juce::Slider::SliderStyle sliderStyle = juce::Slider::LinearHorizontal,
                          juce::Slider::TextEntryBoxPosition textBoxPosition = juce::Slider::TextBoxLeft);

    PropertyEditor* clone() const override { return new DoublePropertyEditor (*this); }
    bool accepts (const PropertyValue& value) const override;
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

    double getInterval() const noexcept { return interval; }
    double getMinimum() const noexcept  { return minimum; }
    double getMaximum() const noexcept  { return maximum; }
    juce::Slider::SliderStyle getSliderStyle() const noexcept { return sliderStyle; }
    juce::Slider::TextEntryBoxPosition getTextBoxPosition() const noexcept { return textBoxPosition; }

private:
    double interval, minimum, maximum;
    juce::Slider::SliderStyle sliderStyle;
    juce::Slider::TextEntryBoxPosition textBoxPosition;

    JUCE_LEAK_DETECTOR (DoublePropertyEditor)
};

} // namespace settings
