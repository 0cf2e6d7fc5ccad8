#include "video/media/ShaderInput.h"

#include <cmath>

namespace video
{

namespace shader_input
{
bool isNumber (const juce::var& v)
{
    return v.isDouble() || v.isInt() || v.isInt64();
}

bool isUnusableNumber (const juce::var& v)
{
    return isNumber (v) && ! std::isfinite ((double) v);
}
} // namespace shader_input

void ShaderInput::setValue (const juce::var& newValue)
{
    if (! shader_input::isUnusableNumber (newValue))
        value = newValue;
}

void ShaderInput::setNormalisedValue (const juce::var& normalised)
{
    if (shader_input::isUnusableNumber (normalised))
        return;
    if (! shader_input::isNumber (normalised))
    {
        value = normalised;
        return;
    }
    // Weighted rather than minimum + t × (maximum − minimum): bounds of opposite sign near the
    // largest double would make their difference infinite.
    const auto t = juce::jlimit (0.0, 1.0, (double) normalised);
    value = (double) minimum * (1.0 - t) + (double) maximum * t;
}

juce::var ShaderInput::getUniformValue() const
{
    return value;
}

juce::var ShaderInput::getNormalisedValue() const
{
    if (! shader_input::isNumber (value))
        return value;
    // Halved for the same reason as above; equal bounds leave nothing to tell apart.
    const auto low = (double) minimum * 0.5, span = (double) maximum * 0.5 - low;
    if (! (span > 0.0))
        return 0.0;
    return juce::jlimit (0.0, 1.0, ((double) value * 0.5 - low) / span);
}

} // namespace video
