#pragma once

#include "mapping/graph/GraphNameProcessor.h"

namespace graph
{

/** Leaves every name as the document has it. */
class InvariantNameProcessor : public GraphNameProcessor
{
public:
    void processObjectName (juce::String&) override {}
    void processPortName (const juce::String&, juce::String&) override {}
};

} // namespace graph
