#pragma once

#include <juce_core/juce_core.h>

namespace graph
{

/** Translates the object and port names read from a graph document before they are used. */
class GraphNameProcessor
{
public:
    virtual ~GraphNameProcessor() = default;
    virtual void processObjectName (juce::String& name) = 0;
    virtual void processPortName (const juce::String& className, juce::String& portName) = 0;
};

} // namespace graph
