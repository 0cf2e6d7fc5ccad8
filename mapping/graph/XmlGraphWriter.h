#pragma once

#include "mapping/graph/GraphModel.h"

#include <memory>

namespace graph
{

/** Writes a graph in the document form the reader takes: the plugin and name, every object with the
    current text of each of its input ports, then the flow and child connections. Reading the result
    builds the same graph. Editor layout is not kept. Message thread. */
class XmlGraphWriter
{
public:
    static std::unique_ptr<juce::XmlElement> createXml (const GraphModel& model);
    static juce::String createText (const GraphModel& model);

private:
    static void writeObject (const GraphObjectModel& object, juce::XmlElement& objects);
};

} // namespace graph
