#pragma once

#include "mapping/options/ParameterOptionEditor.h"
#include "mapping/options/ParameterSlider.h"

namespace mapping
{

/** One numeric option under one key, edited with a "Value" knob: the integer VALUE ("integer") and
    normal VALUE ("normal") editors of the presets, and the presets' STEP, SENSITIVITY and timing
    editors. Integer options are written as whole numbers. */
class ValueOptionEditor : public ParameterOptionEditor
{
public:
    ValueOptionEditor (const juce::String& title, const juce::String& optionKey, double minimum, double maximum,
                       double initial, bool integer);

    /** The integer VALUE editor: whole numbers from minimum to maximum. */
    static ValueOptionEditor* integerValue (const juce::String& title, const juce::String& option, int minimum, int maximum, int initial);
    /** The normal VALUE editor: "normal", 0 to 1. */
    static ValueOptionEditor* normalValue (double initial);

    void storeOptions (Values& options) const override { options.emplace (key, slider.getValueText()); }
    /** A text that is not one number inside the range leaves the value alone. */
    void loadOptions (const Values& options) override;

    ParameterSlider& getSlider() noexcept { return slider; }

private:
    const juce::String key;
    ParameterSlider& slider;
};

} // namespace mapping
