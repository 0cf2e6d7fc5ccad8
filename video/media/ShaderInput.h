#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** One input an ISF header declares: a uniform the shader source feeds. `value` is what the
    shader receives (a float within minimum..maximum); controls speak of it in 0..1. */
struct ShaderInput
{
    juce::String name;
    juce::String type;
    juce::var defaultValue { 0.0 };
    juce::var minimum { 0.0 };
    juce::var maximum { 1.0 };
    juce::var value { 0.0 };

    /** Refused: a number that is not finite, a list with a part that is no finite number, and for
        a point or a colour anything but a list of its parts (2; 3 or 4). */
    void setValue (const juce::var& newValue);
    /** A number, held to 0..1, becomes the point that far from minimum to maximum; other kinds are
        stored as given; what setValue refuses is refused. */
    void setNormalisedValue (const juce::var& normalised);
    /** The value as the shader receives it. */
    juce::var getUniformValue() const;
    /** Where a number lies between minimum and maximum, in 0..1 (0 when they are equal); other
        kinds unchanged. */
    juce::var getNormalisedValue() const;

private:
    bool canTake (const juce::var& v) const;
};

} // namespace video
