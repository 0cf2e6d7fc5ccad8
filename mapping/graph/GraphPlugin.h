#pragma once

#include <juce_core/juce_core.h>

namespace graph_plugin
{

class GraphEngine;

/** Supplies a family of object classes under a name, and makes the engine that runs one graph of
    them. Lives for the whole run. Message thread. */
class GraphPlugin
{
public:
    virtual ~GraphPlugin() = default;

    virtual juce::String getName() const = 0;
    virtual void fillClassNames (juce::StringArray& names) const = 0;
    virtual int getNumClasses() const = 0;
    /** A new engine for one graph, owned by the caller until handed back to destroyEngine. */
    virtual GraphEngine* createEngine() = 0;
    /** Deletes an engine made by createEngine; null is ignored. */
    virtual void destroyEngine (GraphEngine* engine) = 0;

    /** The plugin's own list, refilled through fillClassNames. */
    const juce::StringArray& getClassNames();
    void addClassName (const juce::String& name) { classNames.add (name); }

private:
    juce::StringArray classNames;
};

} // namespace graph_plugin
