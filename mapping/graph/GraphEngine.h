#pragma once

#include "lube/model/Id.h"
#include "mapping/graph/PortDescriptorList.h"

namespace graph
{
class GraphFlowConnectionModel;
}

namespace graph_plugin
{

class GraphPlugin;

/** The running counterpart of one graph model: one live object per graph object, named by the model's
    ids, and their connections. Refusals answer false or null and change nothing. An engine without a
    hierarchy keeps the base's child operations, which refuse every child. Message thread. */
class GraphEngine
{
public:
    explicit GraphEngine (GraphPlugin& owningPlugin) noexcept : plugin (owningPlugin) {}
    virtual ~GraphEngine() = default;

    virtual bool createObject (const juce::String& className, lube::Id id) = 0;
    virtual void removeObject (lube::Id id) = 0;
    /** Empty when there is no such object. */
    virtual juce::String getClassName (lube::Id id) const = 0;
    virtual void* getObject (lube::Id) const { return nullptr; }
    virtual void openObjectWindow (lube::Id id) = 0;
    virtual void listPorts (lube::Id id, PortDescriptorList& ports) const = 0;
    virtual bool setPortValue (lube::Id id, const juce::String& port, const juce::String& text, bool propagate) = 0;
    /** False when the object or port does not exist or has no text form. */
    virtual bool getPortValue (lube::Id id, const juce::String& port, juce::String& text) const = 0;

    virtual int getNumCommands() const { return 0; }
    /** Empty for no such command. */
    virtual juce::String getCommandName (int) const { return {}; }
    virtual void performCommand (int) {}

    /** Whether a new connection into an input replaces the one that feeds it already. */
    virtual bool replacesInputConnections (const graph::GraphFlowConnectionModel& connection) const = 0;
    virtual bool connect (lube::Id source, const juce::String& sourcePort, lube::Id destination, const juce::String& destinationPort) = 0;
    virtual bool disconnect (lube::Id source, const juce::String& sourcePort, lube::Id destination, const juce::String& destinationPort) = 0;

    virtual bool canBeChild (lube::Id) const { return false; }
    /** The maximum, when asked for, is written only by engines with a hierarchy (-1: no limit). */
    virtual bool canHaveChildren (lube::Id, int* = nullptr) const { return false; }
    virtual bool allowsSeveralParents (lube::Id) const { return false; }
    virtual int getNumChildren (lube::Id) const { return 0; }
    /** Inserts at the end of the parent's children. */
    bool appendChild (lube::Id parent, lube::Id child);
    /** The order may be changed by the engine to where the child went. */
    virtual bool insertChild (lube::Id, lube::Id, int&) { return false; }
    virtual bool removeChild (lube::Id, int) { return false; }

    /** Refills the engine's one descriptor list: valid until the next call on any object. */
    const PortDescriptorList& getPorts (lube::Id id);
    juce::String getPluginName() const;
    GraphPlugin& getPlugin() const noexcept { return plugin; }
    void removeAllChildren (lube::Id parent);

private:
    GraphPlugin& plugin;
    PortDescriptorList ports;
};

} // namespace graph_plugin
