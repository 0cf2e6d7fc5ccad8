#include "mapping/options/CustomSlider.h"

#include <cmath>

namespace mapping
{

namespace custom_slider
{
const juce::String prefix ("0x");
}

void CustomSlider::setHexadecimal (bool shouldBeHexadecimal)
{
    hexadecimal = shouldBeHexadecimal;
    updateText();
}

juce::String CustomSlider::getTextFromValue (double value)
{
    if (! hexadecimal)
        return juce::Slider::getTextFromValue (value);

    // The value lies in the slider's range, which an int holds for every hexadecimal option.
    return custom_slider::prefix + juce::String::toHexString (juce::roundToInt (value)).toUpperCase() + getTextValueSuffix();
}

double CustomSlider::getValueFromText (const juce::String& text)
{
    if (! hexadecimal)
        return readDecimal (text);

    auto digits = text.trim();
    const auto suffix = getTextValueSuffix();

    if (suffix.isNotEmpty() && digits.contains (suffix))
        digits = digits.upToLastOccurrenceOf (suffix, false, false);

    if (digits.startsWithIgnoreCase (custom_slider::prefix))
        digits = digits.substring (custom_slider::prefix.length());

    return digits.getHexValue32();
}

double CustomSlider::readDecimal (const juce::String& text)
{
    const auto value = text.getDoubleValue();
    return std::isnan (value) ? 0.0 : value;
}

} // namespace mapping
