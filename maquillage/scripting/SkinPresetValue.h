#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** One value of a skin preset: the parameter's kind ("keyword" or "script"), name and value. */
struct SkinPresetValue
{
    juce::String type, paramName, paramValue;
};

} // namespace maquillage
