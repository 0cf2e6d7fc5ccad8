#include "video/media/ShaderInput.h"

#include <algorithm>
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

/** A number that is not finite, or a point or colour with a part that is not a finite number
    (the shader would draw nothing where it should draw something). */
bool isUnusable (const juce::var& v)
{
    if (const auto* parts = v.getArray())
        return std::any_of (parts->begin(), parts->end(), [] (const juce::var& part) {
            return ! isNumber (part) || isUnusableNumber (part);
        });
    return isUnusableNumber (v);
}
} // namespace shader_input

bool ShaderInput::canTake (const juce::var& v) const
{
    if (shader_input::isUnusable (v))
        return false;
    // A point or a colour is a list of its parts: anything else would leave the uniform unwritten
    // while the control reported a value the picture does not show.
    const auto* parts = v.getArray();
    if (type == "point2D")
        return parts != nullptr && parts->size() == 2;
    if (type == "color")
        return parts != nullptr && (parts->size() == 3 || parts->size() == 4);
    return true;
}

void ShaderInput::setValue (const juce::var& newValue)
{
    if (canTake (newValue))
        value = newValue;
}

void ShaderInput::setNormalisedValue (const juce::var& normalised)
{
    if (! canTake (normalised))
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
