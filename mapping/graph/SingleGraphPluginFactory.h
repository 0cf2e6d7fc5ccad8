#pragma once

#include "mapping/graph/GraphPluginFactory.h"

namespace graph
{

/** Answers every name with its one plugin (not owned): the program has a single plugin. */
class SingleGraphPluginFactory : public GraphPluginFactory
{
public:
    explicit SingleGraphPluginFactory (graph_plugin::GraphPlugin* onlyPlugin) noexcept : plugin (onlyPlugin) {}

    graph_plugin::GraphPlugin* getPlugin (const juce::String&) override { return plugin; }

private:
    graph_plugin::GraphPlugin* const plugin;
};

} // namespace graph
