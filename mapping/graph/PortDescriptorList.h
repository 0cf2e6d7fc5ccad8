#pragma once

#include "mapping/graph/PortDescriptor.h"

#include <vector>

namespace graph_plugin
{

/** The ports of one object, in order. The adders answer the new port's index. */
class PortDescriptorList
{
public:
    int addTriggerPort (const juce::String& name, int direction) { return add (name, direction, PortDescriptor::trigger); }
    int addLogicPort (const juce::String& name, int direction)   { return add (name, direction, PortDescriptor::logic); }
    int addChoicePort (const juce::String& name, int direction)  { return add (name, direction, PortDescriptor::choice); }
    int addValuePort (const juce::String& name, int direction)   { return add (name, direction, PortDescriptor::value); }
    int addOtherPort (const juce::String& name, int direction)   { return add (name, direction, PortDescriptor::other); }
    /** Appends a choice to the port at the index; its index among the choices, or -1 for no such port. */
    int addChoice (int portIndex, const juce::String& text);

    int size() const noexcept { return (int) ports.size(); }
    /** Null past the end. */
    const PortDescriptor* get (int index) const noexcept;
    void clear() noexcept { ports.clear(); }

private:
    std::vector<PortDescriptor> ports;

    int add (const juce::String& name, int direction, int kind);
};

} // namespace graph_plugin
