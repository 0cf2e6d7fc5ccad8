#include "mapping/options/CustomSlider.h"

#include "lube/model/DecimalNumberFormatter.h"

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
    // Without a step JUCE shows seven decimals ("0.2500000"); such a value shows as it is stored.
    if (! hexadecimal)
        return getInterval() > 0.0 ? juce::Slider::getTextFromValue (value) : juce::String (value) + getTextValueSuffix();

    // The value lies in the slider's range, which an int holds for every hexadecimal option.
    return custom_slider::prefix + juce::String::toHexString (juce::roundToInt (value)).toUpperCase() + getTextValueSuffix();
}

double CustomSlider::getValueFromText (const juce::String& text)
{
    if (! hexadecimal)
        return readTyped (text);

    auto digits = text.trim();
    const auto suffix = getTextValueSuffix();

    if (suffix.isNotEmpty() && digits.contains (suffix))
        digits = digits.upToLastOccurrenceOf (suffix, false, false);

    if (digits.startsWithIgnoreCase (custom_slider::prefix))
        digits = digits.substring (custom_slider::prefix.length());

    return digits.getHexValue32();
}

double CustomSlider::readTyped (const juce::String& text) const
{
    // JUCE's own reading picks the leading digits out of any text ("1e2" as 1, "12abc" as 12). A
    // refused text gives the current value back, so the box shows that value again.
    double value = 0.0;
    return lube::DecimalNumberFormatter (-1, getTextValueSuffix(), false).parse (text, value) ? value : getValue();
}

std::optional<double> CustomSlider::readNumber (const juce::String& text)
{
    double value = 0.0;

    if (lube::DecimalNumberFormatter (-1, {}, false).parse (text, value))
        return value;

    return std::nullopt;
}

double CustomSlider::readDecimal (const juce::String& text)
{
    const auto value = text.getDoubleValue();
    return std::isnan (value) ? 0.0 : value;
}

} // namespace mapping
