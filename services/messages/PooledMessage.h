#pragma once

#include <juce_events/juce_events.h>

#include <cstddef>

namespace messages
{

/** A juce::Message whose memory comes from the installed messages::MessageMemoryFactory (the heap
    when none is installed). Each object remembers where its memory came from, so one made before
    the factory was installed still goes back to the heap. */
class PooledMessage : public juce::Message
{
public:
    static void* operator new (std::size_t size);
    static void operator delete (void* object) noexcept;
};

} // namespace messages
