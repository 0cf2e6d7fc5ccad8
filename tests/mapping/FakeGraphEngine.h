/*
 * Provides an in-memory graph engine and its plugin, so that graph models can be tested without a
 * real backend. The engine logs creation, removal and flow connections as text, and keeps port
 * values and child lists in maps by object id. Public switches choose how it answers the model's
 * questions about replacing inputs, hierarchy and parents. The plugin creates engines and takes
 * them back, counting both.
 */
#pragma once

#include "mapping/graph/GraphEngine.h"
#include "mapping/graph/GraphFlowConnectionModel.h"
#include "mapping/graph/GraphPlugin.h"

#include <map>
#include <tuple>
#include <vector>

namespace mapping_test
{

/** An engine of "Box" objects (ports "in", "out" and "level") that records what the model asked of it.
    With a hierarchy switched on, every object takes up to `maxChildren` children. */
class FakeGraphEngine : public graph_plugin::GraphEngine
{
public:
    using GraphEngine::GraphEngine;

    // The "0" entry in levels also marks the id as known: getClassName and the port value methods
    // look there. A refused class leaves no log line and no entry.
    bool createObject (const juce::String& className, lube::Id id) override
    {
        if (className != "Box")
            return false;

        log.add ("create " + juce::String (id.getValue()));
        levels[id.getValue()] = "0";
        return true;
    }

    void removeObject (lube::Id id) override { log.add ("remove " + juce::String (id.getValue())); }
    juce::String getClassName (lube::Id id) const override { return levels.count (id.getValue()) != 0 ? "Box" : ""; }
    void openObjectWindow (lube::Id) override {}

    void listPorts (lube::Id id, graph_plugin::PortDescriptorList& ports) const override
    {
        // The id is part of the listed name, so a test can tell which object filled the list.
        // Values are still set and read under plain "level".
        ports.addValuePort ("level" + juce::String (id.getValue()), graph_plugin::PortDescriptor::input);
    }

    bool setPortValue (lube::Id id, const juce::String& port, const juce::String& text, bool) override
    {
        // The empty text needs its own check because containsOnly is true for it. A sign is
        // refused too, so "42" passes and "-1" does not.
        if (port != "level" || levels.count (id.getValue()) == 0 || text.isEmpty() || ! text.containsOnly ("0123456789"))
            return false;

        levels[id.getValue()] = text;
        return true;
    }

    bool getPortValue (lube::Id id, const juce::String& port, juce::String& text) const override
    {
        const auto found = levels.find (id.getValue());

        // On failure text is left as the caller had it.
        if (port != "level" || found == levels.end())
            return false;

        text = found->second;
        return true;
    }

    bool replacesInputConnections (const graph::GraphFlowConnectionModel&) const override { return replaces; }

    bool connect (lube::Id source, const juce::String& sourcePort, lube::Id destination, const juce::String& destinationPort) override
    {
        // Only "out" to "in" is accepted; a refusal is not logged.
        if (sourcePort != "out" || destinationPort != "in")
            return false;

        log.add ("connect " + juce::String (source.getValue()) + " " + juce::String (destination.getValue()));
        return true;
    }

    bool disconnect (lube::Id source, const juce::String&, lube::Id destination, const juce::String&) override
    {
        log.add ("disconnect " + juce::String (source.getValue()) + " " + juce::String (destination.getValue()));
        return true;
    }

    bool canBeChild (lube::Id) const override { return hierarchy; }

    bool canHaveChildren (lube::Id, int* maximum) const override
    {
        // Written only with hierarchy on, so otherwise the caller's initial value stands.
        if (hierarchy && maximum != nullptr)
            *maximum = maxChildren;

        return hierarchy;
    }

    bool allowsSeveralParents (lube::Id) const override { return severalParents; }
    int getNumChildren (lube::Id parent) const override { return (int) childrenOf (parent).size(); }

    bool insertChild (lube::Id parent, lube::Id child, int& order) override
    {
        if (! hierarchy)
            return false;

        auto& list = children[parent.getValue()];
        // The order is clamped and handed back through the reference, so the caller learns the
        // real position: 99 on a list of three becomes 3.
        order = juce::jlimit (0, (int) list.size(), order);
        list.insert (list.begin() + order, child.getValue());
        return true;
    }

    bool removeChild (lube::Id parent, int order) override
    {
        auto& list = children[parent.getValue()];

        if (order < 0 || order >= (int) list.size())
            return false;

        list.erase (list.begin() + order);
        return true;
    }

    // Returns a copy, empty for a parent without an entry, and adds nothing to the map.
    std::vector<std::uint64_t> childrenOf (lube::Id parent) const
    {
        const auto found = children.find (parent.getValue());
        return found != children.end() ? found->second : std::vector<std::uint64_t>();
    }

    juce::StringArray log;
    bool replaces = false;
    bool hierarchy = false;
    bool severalParents = false;
    // With -1 the model sets no limit on the number of children.
    int maxChildren = -1;
    std::map<std::uint64_t, juce::String> levels;
    std::map<std::uint64_t, std::vector<std::uint64_t>> children;
};

/** Makes fake engines and counts those it gets back. */
class FakeGraphPlugin : public graph_plugin::GraphPlugin
{
public:
    juce::String getName() const override { return "fake"; }
    void fillClassNames (juce::StringArray& names) const override { names.add ("Box"); }
    int getNumClasses() const override { return 1; }
    graph_plugin::GraphEngine* createEngine() override
    {
        ++made;
        auto* engine = new FakeGraphEngine (*this);
        // Copied once at creation; changing the plugin's switch later does not reach engines
        // already made.
        engine->hierarchy = hierarchy;
        return engine;
    }

    void destroyEngine (graph_plugin::GraphEngine* engine) override
    {
        // A null pointer is accepted but not counted, so the count covers real engines only.
        if (engine != nullptr)
            ++destroyed;

        delete engine;
    }

    int made = 0;
    int destroyed = 0;
    bool hierarchy = false;
};

} // namespace mapping_test
