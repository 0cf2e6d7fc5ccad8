#pragma once

#include "base/core/Notifier.h"
#include "base/core/Ref.h"
#include "mapping/graph/GraphFlowConnectionModel.h"
#include "mapping/graph/GraphHierarchicalConnectionModel.h"
#include "mapping/graph/GraphModelListener.h"
#include "mapping/graph/GraphObjectModel.h"

#include <map>
#include <vector>

namespace graph
{

/** The editable description of one dataflow graph, bound to the engine that holds its live objects.
    Each change is made in the engine first and recorded only when the engine accepts it. Objects and
    connections keep their insertion order; ids are the caller's (the id 0 names no object). The
    engine is handed back to its plugin when the model goes. Message thread. */
class GraphModel : public core::RefCounted
{
public:
    GraphModel() = default;
    explicit GraphModel (graph_plugin::GraphEngine* graphEngine) noexcept : engine (graphEngine) {}
    ~GraphModel() override;

    graph_plugin::GraphEngine* getEngine() const noexcept { return engine; }
    graph_plugin::GraphPlugin* getPlugin() const noexcept { return engine != nullptr ? &engine->getPlugin() : nullptr; }
    const juce::String& getName() const noexcept { return name; }
    void setName (const juce::String& newName) { name = newName; }

    bool addObject (const core::Ref<GraphObjectModel>& object);
    void removeObject (core::Ref<GraphObjectModel> object);
    /** Refused when another object has the name already. */
    void renameObject (lube::Id id, const juce::String& newName);
    core::Ref<GraphObjectModel> findObjectById (lube::Id id) const;
    /** The first object in insertion order with exactly that name. */
    core::Ref<GraphObjectModel> findObjectByName (const juce::String& objectName) const;
    int getNumObjects() const noexcept { return (int) objects.size(); }
    core::Ref<GraphObjectModel> getObject (int index) const;

    bool addFlowConnection (const core::Ref<GraphFlowConnectionModel>& connection);
    void removeFlowConnection (core::Ref<GraphFlowConnectionModel> connection);
    void removeFlowConnectionTo (lube::Id destination, const juce::String& port);
    GraphFlowConnectionModel* findFlowConnectionTo (lube::Id destination, const juce::String& port) const;
    int getNumFlowConnections() const noexcept { return (int) flows.size(); }
    GraphFlowConnectionModel* getFlowConnection (int index) const;
    std::vector<GraphFlowConnectionModel*> getFlowConnectionsFrom (lube::Id source) const;
    std::vector<GraphFlowConnectionModel*> getFlowConnectionsTo (lube::Id destination) const;

    bool addChildConnection (const core::Ref<GraphHierarchicalConnectionModel>& connection);
    void removeChildConnection (core::Ref<GraphHierarchicalConnectionModel> connection);
    void removeChildConnectionAt (lube::Id parent, int order);
    GraphHierarchicalConnectionModel* findChildConnectionAt (lube::Id parent, int order) const;
    /** The n-th connection, in index order, whose child is the object. */
    GraphHierarchicalConnectionModel* findParentConnection (lube::Id child, int n) const;
    int getNumChildConnections() const noexcept { return (int) children.size(); }
    GraphHierarchicalConnectionModel* getChildConnection (int index) const;
    /** By ascending order; equal orders keep their index order. */
    std::vector<GraphHierarchicalConnectionModel*> getChildConnections (lube::Id parent) const;

    void removeConnectionsOf (const GraphObjectModel& object);
    void removeFlowConnectionsOf (const GraphObjectModel& object);
    void removeChildConnectionsOf (const GraphObjectModel& object);

    /** One more than the highest id seen; a new object or connection takes it. */
    lube::Id nextObjectId();
    lube::Id nextConnectionId();

    void addListener (GraphModelListener* listener)    { listeners.addListener (listener); }
    void removeListener (GraphModelListener* listener) { listeners.removeListener (listener); }

private:
    juce::String name { "Untitled" };
    graph_plugin::GraphEngine* const engine = nullptr;
    core::Notifier<GraphModel, GraphModelListener> listeners;
    std::vector<core::Ref<GraphObjectModel>> objects;
    std::map<std::uint64_t, GraphObjectModel*> objectsById;
    std::map<juce::String, GraphObjectModel*> objectsByName;
    std::map<const GraphObjectModel*, juce::String> namesOfObjects;
    std::vector<core::Ref<GraphFlowConnectionModel>> flows;
    std::vector<core::Ref<GraphHierarchicalConnectionModel>> children;
    lube::Id highestObjectId;
    lube::Id highestConnectionId;

    void raiseConnectionId (lube::Id id) noexcept;
    void notifyEnds (lube::Id first, lube::Id second, GraphConnectionModel* connection, bool added);
    void notifyGraph (GraphConnectionModel* connection, bool added);
};

} // namespace graph
