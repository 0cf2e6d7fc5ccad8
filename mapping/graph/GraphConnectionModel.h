#pragma once

#include "base/core/RefCounted.h"
#include "lube/model/Id.h"

namespace graph
{

/** A connection of a graph: a flow from an output port to an input port, or a parent and its child. */
class GraphConnectionModel : public core::RefCounted
{
public:
    enum Type
    {
        flow = 1,
        child = 2
    };

    explicit GraphConnectionModel (lube::Id connectionId) noexcept : id (connectionId) {}

    virtual int getType() const = 0;
    lube::Id getId() const noexcept { return id; }

private:
    const lube::Id id;
};

} // namespace graph
