#pragma once

#include "lube/text/InputStreamTextSource.h"

namespace lube
{

/** The UTF-8 text of a block of memory. */
class MemoryTextSource : public InputStreamTextSource
{
public:
    /** Reads a copy of the block. */
    explicit MemoryTextSource (const juce::MemoryBlock& block);

    /** Reads the caller's memory without copying it: it must outlive the source. */
    MemoryTextSource (const void* data, size_t size);

private:
    JUCE_LEAK_DETECTOR (MemoryTextSource)
};

} // namespace lube
