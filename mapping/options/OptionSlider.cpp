/*
 * Pairs a translated label with a slider whose value is exchanged as text, whole or continuous.
 * Values set from code send no notification, so loading a text does not call onChange.
 */
#include "mapping/options/OptionSlider.h"

namespace mapping
{

OptionSlider::OptionSlider (const juce::String& title, double minimum, double maximum, double initial, bool integer)
    : isInteger (integer)
{
    label.setText (juce::translate (title), juce::dontSendNotification);
    slider.setRange (minimum, maximum, integer ? 1.0 : 0.0);
    slider.setValue (initial, juce::dontSendNotification);
    slider.onValueChange = [this]
    {
        // Tested at each change, so onChange may be assigned after construction.
        if (onChange != nullptr)
            onChange();
    };
    addAndMakeVisible (label);
    addAndMakeVisible (slider);
}

juce::String OptionSlider::getText() const
{
    return isInteger ? juce::String (juce::roundToInt (slider.getValue())) : juce::String (slider.getValue());
}

void OptionSlider::setText (const juce::String& text)
{
    const auto trimmed = text.trim();

    // Refuses "12abc" or a lone "-", which getDoubleValue would turn into 12 and 0.
    if (! trimmed.containsOnly ("0123456789.-+eE") || ! trimmed.containsAnyOf ("0123456789"))
        return;

    const auto value = trimmed.getDoubleValue();

    // Out-of-range values are ignored, not clamped: with 0 to 100, "200" leaves the slider as it
    // was.
    if (std::isfinite (value) && value >= slider.getMinimum() && value <= slider.getMaximum())
        slider.setValue (isInteger ? (double) juce::roundToInt (value) : value, juce::dontSendNotification);
}

void OptionSlider::resized()
{
    auto area = getLocalBounds();
    label.setBounds (area.removeFromLeft (area.getWidth() / 3));
    slider.setBounds (area);
}

} // namespace mapping
