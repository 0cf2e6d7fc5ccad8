#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mapping
{

/** A titled slider for one numeric option, read and written as the text its graph port takes:
    whole numbers for integer options, decimals otherwise. */
class OptionSlider : public juce::Component
{
public:
    OptionSlider (const juce::String& title, double minimum, double maximum, double initial, bool integer);

    juce::String getText() const;
    /** A text that is not a number inside the range leaves the value alone. */
    void setText (const juce::String& text);

    void resized() override;

    std::function<void()> onChange;

private:
    const bool isInteger;
    juce::Label label;
    juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight };
};

} // namespace mapping
