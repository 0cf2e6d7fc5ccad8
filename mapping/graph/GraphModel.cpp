#include "mapping/graph/GraphModel.h"

#include "mapping/graph/GraphPlugin.h"

#include <algorithm>

namespace graph
{

namespace graph_model
{
    using ObjectAdded = core::UnaryNotification<GraphModel, GraphModelListener, GraphObjectModel*, &GraphModelListener::objectAdded>;
    using ObjectRenamed = core::UnaryNotification<GraphModel, GraphModelListener, GraphObjectModel*, &GraphModelListener::objectRenamed>;
    using ObjectRemoved = core::UnaryNotification<GraphModel, GraphModelListener, GraphObjectModel*, &GraphModelListener::objectRemoved>;
    using ConnectionAdded = core::UnaryNotification<GraphModel, GraphModelListener, GraphConnectionModel*, &GraphModelListener::connectionAdded>;
    using ConnectionRemoved = core::UnaryNotification<GraphModel, GraphModelListener, GraphConnectionModel*, &GraphModelListener::connectionRemoved>;

    template <typename T>
    T* at (const std::vector<core::Ref<T>>& list, int index)
    {
        return index >= 0 && index < (int) list.size() ? list[(size_t) index].get() : nullptr;
    }

    template <typename T>
    void erase (std::vector<core::Ref<T>>& list, const T* member)
    {
        const auto found = std::find_if (list.begin(), list.end(), [member] (const core::Ref<T>& m) { return m.get() == member; });

        if (found != list.end())
            list.erase (found);
    }
} // namespace graph_model

GraphModel::~GraphModel()
{
    if (engine != nullptr)
        engine->getPlugin().destroyEngine (engine);
}

//==============================================================================
bool GraphModel::addObject (const core::Ref<GraphObjectModel>& object)
{
    if (object == nullptr || engine == nullptr || ! engine->createObject (object->getClassName(), object->getId()))
        return false;

    objects.push_back (object);
    objectsById[object->getId().getValue()] = object.get();
    objectsByName[object->getName()] = object.get();
    namesOfObjects[object.get()] = object->getName();

    if (object->getId().getValue() > highestObjectId.getValue())
        highestObjectId = object->getId();

    graph_model::ObjectAdded added (object.get());
    listeners.notify (this, added);
    return true;
}

void GraphModel::removeObject (core::Ref<GraphObjectModel> object)
{
    if (object == nullptr)
        return;

    removeConnectionsOf (*object);

    if (engine != nullptr)
        engine->removeObject (object->getId());

    graph_model::erase (objects, object.get());
    objectsById.erase (object->getId().getValue());

    if (const auto indexed = namesOfObjects.find (object.get()); indexed != namesOfObjects.end())
    {
        objectsByName.erase (indexed->second);
        namesOfObjects.erase (indexed);
    }

    graph_model::ObjectRemoved removed (object.get());
    listeners.notify (this, removed);
}

void GraphModel::renameObject (lube::Id id, const juce::String& newName)
{
    const auto object = findObjectById (id);

    if (object == nullptr)
        return;

    const auto indexed = namesOfObjects.find (object.get());
    const auto oldName = indexed != namesOfObjects.end() ? indexed->second : juce::String();

    if (oldName == newName || objectsByName.count (newName) != 0)
        return;

    namesOfObjects[object.get()] = newName;
    objectsByName.erase (oldName);
    objectsByName[newName] = object.get();
    object->setName (newName);

    graph_model::ObjectRenamed renamed (object.get());
    listeners.notify (this, renamed);
}

core::Ref<GraphObjectModel> GraphModel::findObjectById (lube::Id id) const
{
    if (id.isNull())
        return nullptr;

    const auto found = objectsById.find (id.getValue());
    return found != objectsById.end() ? core::Ref<GraphObjectModel> (found->second) : nullptr;
}

core::Ref<GraphObjectModel> GraphModel::findObjectByName (const juce::String& objectName) const
{
    for (const auto& object : objects)
        if (object->getName() == objectName)
            return object;

    return nullptr;
}

core::Ref<GraphObjectModel> GraphModel::getObject (int index) const
{
    return graph_model::at (objects, index);
}

//==============================================================================
bool GraphModel::addFlowConnection (const core::Ref<GraphFlowConnectionModel>& connection)
{
    if (connection == nullptr || engine == nullptr)
        return false;

    if (engine->replacesInputConnections (*connection))
        if (auto* fed = findFlowConnectionTo (connection->getDestinationId(), connection->getDestinationPort()))
            removeFlowConnection (fed);

    if (! engine->connect (connection->getSourceId(), connection->getSourcePort(), connection->getDestinationId(), connection->getDestinationPort()))
        return false;

    flows.push_back (connection);
    raiseConnectionId (connection->getId());
    notifyEnds (connection->getSourceId(), connection->getDestinationId(), connection.get(), true);
    notifyGraph (connection.get(), true);
    return true;
}

void GraphModel::removeFlowConnection (core::Ref<GraphFlowConnectionModel> connection)
{
    if (connection == nullptr)
        return;

    if (engine != nullptr)
        engine->disconnect (connection->getSourceId(), connection->getSourcePort(), connection->getDestinationId(), connection->getDestinationPort());

    graph_model::erase (flows, connection.get());
    notifyGraph (connection.get(), false);
    notifyEnds (connection->getSourceId(), connection->getDestinationId(), connection.get(), false);
}

void GraphModel::removeFlowConnectionTo (lube::Id destination, const juce::String& port)
{
    removeFlowConnection (findFlowConnectionTo (destination, port));
}

GraphFlowConnectionModel* GraphModel::findFlowConnectionTo (lube::Id destination, const juce::String& port) const
{
    for (const auto& flow : flows)
        if (flow->getDestinationId() == destination && flow->getDestinationPort() == port)
            return flow.get();

    return nullptr;
}

GraphFlowConnectionModel* GraphModel::getFlowConnection (int index) const
{
    return graph_model::at (flows, index);
}

std::vector<GraphFlowConnectionModel*> GraphModel::getFlowConnectionsFrom (lube::Id source) const
{
    std::vector<GraphFlowConnectionModel*> found;

    for (const auto& flow : flows)
        if (flow->getSourceId() == source)
            found.push_back (flow.get());

    return found;
}

std::vector<GraphFlowConnectionModel*> GraphModel::getFlowConnectionsTo (lube::Id destination) const
{
    std::vector<GraphFlowConnectionModel*> found;

    for (const auto& flow : flows)
        if (flow->getDestinationId() == destination)
            found.push_back (flow.get());

    return found;
}

//==============================================================================
bool GraphModel::addChildConnection (const core::Ref<GraphHierarchicalConnectionModel>& connection)
{
    if (connection == nullptr || engine == nullptr)
        return false;

    const auto parent = connection->getParentId();

    if (! engine->allowsSeveralParents (connection->getChildId()) && findParentConnection (connection->getChildId(), 0) != nullptr)
        return false;

    int maximum = -1;
    engine->canHaveChildren (parent, &maximum);

    if (maximum >= 0 && engine->getNumChildren (parent) + 1 > maximum)
        return false;

    auto order = connection->getOrder();

    if (! engine->insertChild (parent, connection->getChildId(), order))
        return false;

    for (const auto& sibling : children)
        if (sibling->getParentId() == parent && sibling->getOrder() >= connection->getOrder())
            sibling->incrementOrder();

    children.push_back (connection);
    raiseConnectionId (connection->getId());
    notifyEnds (parent, connection->getChildId(), connection.get(), true);
    notifyGraph (connection.get(), true);
    return true;
}

void GraphModel::removeChildConnection (core::Ref<GraphHierarchicalConnectionModel> connection)
{
    if (connection == nullptr)
        return;

    const auto parent = connection->getParentId();

    if (engine != nullptr)
        engine->removeChild (parent, connection->getOrder());

    for (const auto& sibling : children)
        if (sibling->getParentId() == parent && sibling->getOrder() > connection->getOrder())
            sibling->decrementOrder();

    graph_model::erase (children, connection.get());
    notifyGraph (connection.get(), false);
    notifyEnds (parent, connection->getChildId(), connection.get(), false);
}

void GraphModel::removeChildConnectionAt (lube::Id parent, int order)
{
    removeChildConnection (findChildConnectionAt (parent, order));
}

GraphHierarchicalConnectionModel* GraphModel::findChildConnectionAt (lube::Id parent, int order) const
{
    for (const auto& child : children)
        if (child->getParentId() == parent && child->getOrder() == order)
            return child.get();

    return nullptr;
}

GraphHierarchicalConnectionModel* GraphModel::findParentConnection (lube::Id child, int n) const
{
    for (const auto& connection : children)
        if (connection->getChildId() == child && n-- == 0)
            return connection.get();

    return nullptr;
}

GraphHierarchicalConnectionModel* GraphModel::getChildConnection (int index) const
{
    return graph_model::at (children, index);
}

std::vector<GraphHierarchicalConnectionModel*> GraphModel::getChildConnections (lube::Id parent) const
{
    std::vector<GraphHierarchicalConnectionModel*> found;

    for (const auto& child : children)
        if (child->getParentId() == parent)
            found.push_back (child.get());

    std::stable_sort (found.begin(), found.end(), [] (auto* a, auto* b) { return a->getOrder() < b->getOrder(); });
    return found;
}

//==============================================================================
void GraphModel::removeConnectionsOf (const GraphObjectModel& object)
{
    removeFlowConnectionsOf (object);
    removeChildConnectionsOf (object);
}

void GraphModel::removeFlowConnectionsOf (const GraphObjectModel& object)
{
    const auto id = object.getId();

    for (size_t i = 0; i < flows.size();)
    {
        if (flows[i]->getSourceId() == id || flows[i]->getDestinationId() == id)
            removeFlowConnection (flows[i]);   // the next match moves into this place
        else
            ++i;
    }
}

void GraphModel::removeChildConnectionsOf (const GraphObjectModel& object)
{
    const auto id = object.getId();

    for (size_t i = 0; i < children.size();)
    {
        if (children[i]->getParentId() == id || children[i]->getChildId() == id)
            removeChildConnection (children[i]);
        else
            ++i;
    }
}

lube::Id GraphModel::nextObjectId()
{
    return highestObjectId = lube::Id (highestObjectId.getValue() + 1);
}

lube::Id GraphModel::nextConnectionId()
{
    return highestConnectionId = lube::Id (highestConnectionId.getValue() + 1);
}

void GraphModel::raiseConnectionId (lube::Id id) noexcept
{
    if (id.getValue() > highestConnectionId.getValue())
        highestConnectionId = id;
}

void GraphModel::notifyEnds (lube::Id first, lube::Id second, GraphConnectionModel* connection, bool added)
{
    for (const auto id : { first, second })
    {
        if (const auto object = findObjectById (id); object != nullptr)
        {
            if (added)
                object->notifyConnectionAdded (connection);
            else
                object->notifyConnectionRemoved (connection);
        }
    }
}

void GraphModel::notifyGraph (GraphConnectionModel* connection, bool added)
{
    if (added)
    {
        graph_model::ConnectionAdded notification (connection);
        listeners.notify (this, notification);
    }
    else
    {
        graph_model::ConnectionRemoved notification (connection);
        listeners.notify (this, notification);
    }
}

} // namespace graph
