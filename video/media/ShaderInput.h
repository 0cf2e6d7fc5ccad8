#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** One input an ISF header declares: a uniform the shader source feeds. */
struct ShaderInput
{
    juce::String name;
    juce::String type;
    juce::var defaultValue { 0.0 };
    juce::var minimum { 0.0 };
    juce::var maximum { 1.0 };
    juce::var value { 0.0 };

    /** A number that is not finite is refused. */
    void setValue (const juce::var& newValue);
    /** A number in 0..1 becomes minimum + v × (maximum − minimum); other kinds are stored as given. */
    void setNormalisedValue (const juce::var& normalised);
    /** A floating-point value scaled from 0..1 onto minimum..maximum; other kinds unchanged. */
    juce::var getUniformValue() const;
};

} // namespace video
