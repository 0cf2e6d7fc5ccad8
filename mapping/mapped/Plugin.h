#pragma once

#include "mapping/graph/GraphPlugin.h"
#include "mapping/mapped/PrototypeFactory.h"

namespace mapped
{

/** The graph plugin "mapped": its classes are the chips of the mapping graphs, created by class name.
    One exists per run and outlives every graph built over it. Message thread. */
class Plugin : public graph_plugin::GraphPlugin
{
public:
    Plugin();

    juce::String getName() const override { return "mapped"; }
    void fillClassNames (juce::StringArray& names) const override;
    int getNumClasses() const override { return registry.getCount(); }
    graph_plugin::GraphEngine* createEngine() override;
    void destroyEngine (graph_plugin::GraphEngine* engine) override;

    /** A fresh wrapper of the class of that name, or null. */
    core::Ref<Chip> create (const juce::String& className) const { return registry.create (className); }

private:
    PrototypeFactory registry;
};

} // namespace mapped
