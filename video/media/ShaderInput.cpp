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
    if (shader_input::isNumber (normalised))
        value = (double) minimum + (double) normalised * ((double) maximum - (double) minimum);
    else
        value = normalised;
}

juce::var ShaderInput::getUniformValue() const
{
    if (value.isDouble())
        return (double) minimum + (double) value * ((double) maximum - (double) minimum);
    return value;
}

} // namespace video
