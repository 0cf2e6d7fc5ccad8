#include "mapping/graph/GraphEngine.h"

#include "mapping/graph/GraphPlugin.h"

namespace graph_plugin
{

bool GraphEngine::appendChild (lube::Id parent, lube::Id child)
{
    auto order = getNumChildren (parent);
    return insertChild (parent, child, order);
}

const PortDescriptorList& GraphEngine::getPorts (lube::Id id)
{
    ports.clear();
    listPorts (id, ports);
    return ports;
}

juce::String GraphEngine::getPluginName() const
{
    return plugin.getName();
}

void GraphEngine::removeAllChildren (lube::Id parent)
{
    for (int n = getNumChildren (parent); n > 0; --n)
        removeChild (parent, 0);
}

} // namespace graph_plugin
