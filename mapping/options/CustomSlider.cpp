#include "mapping/options/CustomSlider.h"

#include "lube/model/DecimalNumberFormatter.h"

#include <cmath>

namespace mapping
{

namespace custom_slider
{
const juce::String prefix ("0x");
// The orange of the options panel's selected preset and the light grey of the option editors' frame.
const juce::Colour knobColour (255, 165, 0), rimColour (211, 211, 211), disabledColour (128, 128, 128);
constexpr float rimWidth = 1.5f, arcWidth = 2.5f, pointerWidth = 2.0f;

juce::Path arc (juce::Point<float> centre, float radius, float fromAngle, float toAngle)
{
    juce::Path path;
    path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    return path;
}
} // namespace custom_slider

CustomSlider::CustomSlider (const juce::String& name) : juce::Slider (name)
{
    setColour (rotarySliderFillColourId, custom_slider::knobColour);
    setColour (rotarySliderOutlineColourId, custom_slider::rimColour);
}

void CustomSlider::paint (juce::Graphics& g)
{
    // The windows' looks draw a knob inside a margin of 10 pixels, which leaves nothing of it in an
    // option's 20-pixel row, or in a dark blue: the knob is drawn here, filling its place.
    const auto area = getLookAndFeel().getSliderLayout (*this).sliderBounds.toFloat().reduced (custom_slider::arcWidth);
    const auto radius = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;

    if (radius <= 0.0f)
        return;

    const auto rotary = getRotaryParameters();
    const auto angle = rotary.startAngleRadians
                       + (float) valueToProportionOfLength (getValue()) * (rotary.endAngleRadians - rotary.startAngleRadians);
    const auto centre = area.getCentre();
    const auto enabled = isEnabled();
    const auto knob = enabled ? findColour (rotarySliderFillColourId) : custom_slider::disabledColour;

    g.setColour (enabled ? findColour (rotarySliderOutlineColourId) : custom_slider::disabledColour);
    g.strokePath (custom_slider::arc (centre, radius, rotary.startAngleRadians, rotary.endAngleRadians), juce::PathStrokeType (custom_slider::rimWidth));
    g.setColour (knob);
    g.strokePath (custom_slider::arc (centre, radius, rotary.startAngleRadians, angle), juce::PathStrokeType (custom_slider::arcWidth));
    g.drawLine ({ centre, centre.getPointOnCircumference (radius, angle) }, custom_slider::pointerWidth);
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
