#pragma once

#include "mapping/graph/GraphConnectionModel.h"

namespace graph
{

/** A parent and its child at an order among the parent's children (0 first). */
class GraphHierarchicalConnectionModel : public GraphConnectionModel
{
public:
    GraphHierarchicalConnectionModel (lube::Id connectionId, lube::Id parentObject, lube::Id childObject, int childOrder) noexcept
        : GraphConnectionModel (connectionId), parent (parentObject), child (childObject), order (childOrder) {}

    int getType() const override { return GraphConnectionModel::child; }

    lube::Id getParentId() const noexcept { return parent; }
    lube::Id getChildId() const noexcept { return child; }
    int getOrder() const noexcept { return order; }
    void incrementOrder() noexcept { ++order; }
    void decrementOrder() noexcept { --order; }

private:
    const lube::Id parent;
    const lube::Id child;
    int order;
};

} // namespace graph
