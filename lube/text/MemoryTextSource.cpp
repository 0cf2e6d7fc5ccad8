/*
 * Both constructors wrap the memory in an input stream for the base class to decode; the last
 * argument decides whether the bytes are copied.
 */
#include "lube/text/MemoryTextSource.h"

namespace lube
{

MemoryTextSource::MemoryTextSource (const juce::MemoryBlock& block)
    : InputStreamTextSource (core::Owned<juce::InputStream> (new juce::MemoryInputStream (block, true)))
{
}

MemoryTextSource::MemoryTextSource (const void* data, size_t size)
    : InputStreamTextSource (core::Owned<juce::InputStream> (new juce::MemoryInputStream (data, size, false)))
{
}

} // namespace lube
