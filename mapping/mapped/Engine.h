#pragma once

#include "mapping/graph/GraphEngine.h"
#include "mapping/mapped/Chip.h"

#include <map>
#include <vector>

namespace mapped
{

class Plugin;

/** The running graph of the "mapped" plugin: one wrapped chip per object id; ports are the chips'
    pins and connections their pin connections. An input may be fed by several outputs. Message thread. */
class Engine : public graph_plugin::GraphEngine
{
public:
    explicit Engine (Plugin& owner);

    bool createObject (const juce::String& className, lube::Id id) override;
    void removeObject (lube::Id id) override;
    juce::String getClassName (lube::Id id) const override;
    /** The object's mapping::Chip. */
    void* getObject (lube::Id id) const override;
    void openObjectWindow (lube::Id id) override;
    /** Inputs, then outputs, each in name order. */
    void listPorts (lube::Id id, graph_plugin::PortDescriptorList& ports) const override;
    /** Inputs only. */
    bool setPortValue (lube::Id id, const juce::String& port, const juce::String& text, bool propagate) override;
    /** An input of that name, else an output. */
    bool getPortValue (lube::Id id, const juce::String& port, juce::String& text) const override;

    int getNumCommands() const override { return 1; }
    /** "Save Graph", offered but doing nothing: there is no graph writer. */
    juce::String getCommandName (int index) const override { return index == 0 ? "Save Graph" : ""; }

    bool replacesInputConnections (const graph::GraphFlowConnectionModel&) const override { return false; }
    bool connect (lube::Id source, const juce::String& sourcePort, lube::Id destination, const juce::String& destinationPort) override;
    bool disconnect (lube::Id source, const juce::String& sourcePort, lube::Id destination, const juce::String& destinationPort) override;

private:
    Plugin& plugin;
    std::vector<core::Ref<Chip>> chips;
    std::map<std::uint64_t, Chip*> byId;

    Chip* find (lube::Id id) const;
    /** The two pins of a connection, or false. */
    bool findPins (lube::Id source, const juce::String& sourcePort, lube::Id destination, const juce::String& destinationPort,
                   mapping::ChipPin*& output, mapping::ChipPin*& input) const;
};

} // namespace mapped
