#pragma once

#include "mapping/Chip.h"

#include <utility>
#include <vector>

namespace mapping
{

/** A chip for trying pin types in a graph: pairs of an input "<word>In" and an output "<word>Out"
    of one type (trigger, logic, normal, polar, the Spartan choice and a list of doubles); any input
    change copies every input to its output, pair by pair. */
class TestChip : public Chip
{
public:
    TestChip();

    void process (ChipPin* changed) override;

protected:
    /** Registers "<word>In" (with its initial text) and "<word>Out", in that order. */
    void addPair (const juce::String& word, ChipPin* input, ChipPin* output, const juce::String& initialText);

private:
    std::vector<std::pair<ChipPin*, ChipPin*>> pairs;
};

} // namespace mapping
