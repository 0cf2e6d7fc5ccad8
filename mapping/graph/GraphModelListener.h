#pragma once

namespace graph
{

class GraphModel;
class GraphObjectModel;
class GraphConnectionModel;

/** Observes a graph's objects and connections (flow and child alike: getType tells them apart). */
class GraphModelListener
{
public:
    virtual ~GraphModelListener() = default;
    virtual void objectAdded (GraphModel*, GraphObjectModel*) {}
    virtual void objectRenamed (GraphModel*, GraphObjectModel*) {}
    virtual void objectRemoved (GraphModel*, GraphObjectModel*) {}
    virtual void connectionAdded (GraphModel*, GraphConnectionModel*) {}
    virtual void connectionRemoved (GraphModel*, GraphConnectionModel*) {}
};

} // namespace graph
