#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace maquillage
{

/** Where the argument names occur in a template document: pairs of (hash of a name, character
    position), ascending by position. */
struct TemplatePlaceholders
{
    juce::String path;
    std::vector<std::pair<int, int>> positions;
};

} // namespace maquillage
