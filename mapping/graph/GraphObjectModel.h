#pragma once

#include "base/core/Notifier.h"
#include "base/core/RefCounted.h"
#include "mapping/graph/GraphEngine.h"
#include "mapping/graph/GraphObjectModelListener.h"

namespace graph
{

class GraphConnectionModel;

/** One object of a graph: an id, a name and the class its live object was made from. Port values
    live in the engine's object only; every read and write goes there. */
class GraphObjectModel : public core::RefCounted
{
public:
    GraphObjectModel (graph_plugin::GraphEngine* graphEngine, const juce::String& className, const juce::String& objectName, lube::Id objectId)
        : engine (graphEngine), id (objectId), name (objectName), classOfObject (className) {}

    lube::Id getId() const noexcept { return id; }
    const juce::String& getName() const noexcept { return name; }
    const juce::String& getClassName() const noexcept { return classOfObject; }
    /** Tells the listeners when the name differs; a graph's rename goes through GraphModel::renameObject. */
    void setName (const juce::String& newName);

    /** The live object, or null. */
    void* getEngineObject() const;
    /** False (text untouched) when the engine has no such port value. */
    bool getPortValue (const juce::String& port, juce::String& text) const;
    bool setPortValue (const juce::String& port, const juce::String& text, bool propagate);
    const graph_plugin::PortDescriptorList* getPorts() const;
    bool canBeChild() const;
    bool canHaveChildren() const;
    /** -1: no limit. */
    int getMaxChildren() const;
    int getNumChildren() const;
    void openWindow();

    void addListener (GraphObjectModelListener* listener)    { listeners.addListener (listener); }
    void removeListener (GraphObjectModelListener* listener) { listeners.removeListener (listener); }
    void notifyConnectionAdded (GraphConnectionModel* connection);
    void notifyConnectionRemoved (GraphConnectionModel* connection);

private:
    core::Notifier<GraphObjectModel, GraphObjectModelListener> listeners;
    graph_plugin::GraphEngine* const engine;
    const lube::Id id;
    juce::String name;
    const juce::String classOfObject;
};

} // namespace graph
