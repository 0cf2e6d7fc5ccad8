#pragma once

namespace graph
{

class GraphObjectModel;
class GraphConnectionModel;

/** Observes one object of a graph. */
class GraphObjectModelListener
{
public:
    virtual ~GraphObjectModelListener() = default;
    virtual void nameChanged (GraphObjectModel*) {}
    /** A flow or child connection naming the object at either end. */
    virtual void connectionAdded (GraphObjectModel*, GraphConnectionModel*) {}
    virtual void connectionRemoved (GraphObjectModel*, GraphConnectionModel*) {}
};

} // namespace graph
