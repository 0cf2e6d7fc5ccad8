#pragma once

#include "mapping/MappingOptionEditor.h"
#include "mapping/options/OptionSlider.h"

namespace mapping
{

/** One numeric option under one key: the integer VALUE ("integer") and normal VALUE ("normal")
    editors of the presets. */
class ValueOptionEditor : public MappingOptionEditor
{
public:
    ValueOptionEditor (const juce::String& title, const juce::String& optionKey, double minimum, double maximum,
                       double initial, bool integer);

    /** The integer VALUE editor: whole numbers from minimum to maximum. */
    static ValueOptionEditor* integerValue (const juce::String& title, const juce::String& option, int minimum, int maximum, int initial);
    /** The normal VALUE editor: "normal", 0 to 1. */
    static ValueOptionEditor* normalValue (double initial);

    Values getValues() const override { return { { key, slider.getText() } }; }
    void setValues (const Values& values) override;
    void resized() override { slider.setBounds (getLocalBounds()); }

private:
    const juce::String key;
    OptionSlider slider;
};

} // namespace mapping
