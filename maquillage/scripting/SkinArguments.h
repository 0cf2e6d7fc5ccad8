#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** The current values of a skin's keyword and script parameters, by name (names compared ignoring
    case). */
struct SkinArguments
{
    juce::StringPairArray keywordArguments { true };
    juce::StringPairArray scriptArguments { true };
};

} // namespace maquillage
