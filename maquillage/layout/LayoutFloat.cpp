/*
 * Reads a skin's decimal or one of four fixed multiples of pi into a float, and prints it back.
 * Assignment is lenient and marks the property set even when the text leaves the value alone,
 * while understands reads strictly and changes nothing.
 */
#include "maquillage/layout/LayoutFloat.h"

#include "maquillage/layout/StyleNumbers.h"

#include <limits>

namespace maquillage
{
namespace LayoutFloatText
{

std::optional<float> multipleOfPi (const juce::String& text)
{
    const auto pi = juce::MathConstants<double>::pi;

    if (text == "pi")     return (float) pi;
    if (text == "2*pi")   return (float) (2.0 * pi);
    if (text == "3*pi/2") return (float) (3.0 * pi / 2.0);
    if (text == "pi/2")   return (float) (pi / 2.0);
    return std::nullopt;
}

bool fitsFloat (double number)
{
    // Infinity exceeds the limit and NaN fails every comparison, so both are refused along with
    // doubles too large for a float.
    return std::abs (number) <= (double) std::numeric_limits<float>::max();
}

} // namespace LayoutFloatText

LayoutFloat& LayoutFloat::operator= (const juce::String& styleText)
{
    // A text holding "pi" never reaches the number reader: "4*pi" keeps the old value.
    if (styleText.contains ("pi"))
    {
        if (const auto multiple = LayoutFloatText::multipleOfPi (styleText))
            value = *multiple;
    }
    else if (const auto number = readStyleDecimal (styleText); number && LayoutFloatText::fitsFloat (*number))
    {
        value = (float) *number;
    }

    markSet();
    return *this;
}

void LayoutFloat::setValue (float newValue) noexcept
{
    value = newValue;
    markSet();
}

juce::String LayoutFloat::toString() const
{
    return printStyleFloat (value);
}

bool LayoutFloat::understands (const juce::String& styleText)
{
    if (styleText.contains ("pi"))
        return LayoutFloatText::multipleOfPi (styleText).has_value();

    const auto number = readStrictStyleDecimal (styleText);
    return number && LayoutFloatText::fitsFloat (*number);
}

} // namespace maquillage
