#pragma once

#include "mapping/graph/GraphPlugin.h"

namespace graph
{

/** Resolves the plugin name of a graph document. */
class GraphPluginFactory
{
public:
    virtual ~GraphPluginFactory() = default;
    /** Null when no plugin has that name. */
    virtual graph_plugin::GraphPlugin* getPlugin (const juce::String& name) = 0;
};

} // namespace graph
