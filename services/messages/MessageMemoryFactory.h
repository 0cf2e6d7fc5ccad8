#pragma once

#include <cstddef>
#include <memory>

namespace messages
{

/** Where the program's own message objects (task::ThreadSafeAsyncUpdater messages and other
    messages::PooledMessage kinds) get their memory from. JUCE is used unmodified, so its own message
    classes keep the plain heap; ours come here once a factory is installed. */
class MessageMemoryFactory
{
public:
    virtual ~MessageMemoryFactory() = default;

    /** Any thread. Never null. */
    virtual void* allocate (std::size_t size) = 0;

    /** Any thread. An address this factory did not lend is left alone. */
    virtual void release (void* block) = 0;

    /** Any thread. Gives memory kept for later messages back to the heap. */
    virtual void trim() = 0;

    /** Makes the factory the process-wide message allocator for the rest of the process. Call once,
        at start-up, before messages flow; a second factory is refused (false) and deleted, since
        messages lent by the first may still be alive. */
    static bool install (std::unique_ptr<MessageMemoryFactory> factory);

    /** Any thread. The installed factory, or null. */
    static MessageMemoryFactory* getInstalled() noexcept;
};

} // namespace messages
