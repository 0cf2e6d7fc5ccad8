#pragma once

#include "mapping/graph/GraphConnectionModel.h"

#include <juce_core/juce_core.h>

namespace graph
{

/** From an output port of the source object to an input port of the destination object. */
class GraphFlowConnectionModel : public GraphConnectionModel
{
public:
    GraphFlowConnectionModel (lube::Id connectionId, lube::Id sourceObject, const juce::String& sourcePortName,
                              lube::Id destinationObject, const juce::String& destinationPortName)
        : GraphConnectionModel (connectionId), source (sourceObject), sourcePort (sourcePortName),
          destination (destinationObject), destinationPort (destinationPortName) {}

    int getType() const override { return flow; }

    lube::Id getSourceId() const noexcept { return source; }
    const juce::String& getSourcePort() const noexcept { return sourcePort; }
    lube::Id getDestinationId() const noexcept { return destination; }
    const juce::String& getDestinationPort() const noexcept { return destinationPort; }

private:
    const lube::Id source;
    const juce::String sourcePort;
    const lube::Id destination;
    const juce::String destinationPort;
};

} // namespace graph
