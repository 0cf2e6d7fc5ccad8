#pragma once

#include <juce_core/juce_core.h>

namespace graph_plugin
{

/** One port of a graph object as an editor sees it: its name, direction and the kind of value. */
struct PortDescriptor
{
    enum Direction
    {
        input = 1,
        output = 2
    };

    enum Kind
    {
        trigger = 0,
        logic = 1,
        choice = 2,
        value = 3,
        other = 4
    };

    juce::String name;
    int direction = input;
    int kind = value;
    /** The allowed texts of a choice port, in order. */
    juce::StringArray choices;
};

} // namespace graph_plugin
