#pragma once

#include "mapping/options/ParameterOptionEditor.h"
#include "mapping/options/ParameterSlider.h"

namespace mapping
{

/** One numeric option under one key, edited with a "Value" knob from minimum to maximum in steps of
    the interval. The knob shows the option times 1 / scale: a normal value stored as 0.4 is shown
    as 40 % with a scale of 0.01. Its start is 1 on the knob, which the presets may seed. */
class ValueOptionEditor : public ParameterOptionEditor
{
public:
    ValueOptionEditor (const juce::String& title, const juce::String& optionName, double minimum, double maximum,
                       double interval, double scale);

    /** The knob's value times the scale. */
    void storeOptions (Values& options) const override;
    /** A stored number is divided by the scale and brought into the knob's range; a text that is
        not one number leaves the value alone. */
    void loadOptions (const Values& options) override;

    ParameterSlider& getSlider() noexcept { return slider; }

private:
    const juce::String option;
    const double scale;
    ParameterSlider& slider;
};

} // namespace mapping
