/*
 * Puts a small header in front of each message that records the factory its memory came from, null
 * meaning the heap, so that operator delete can step back and return the block there.
 */
#include "services/messages/PooledMessage.h"

#include "services/messages/MessageMemoryFactory.h"

#include <new>

namespace messages
{

namespace pooled_message
{

/** Room in front of each object for its origin, keeping the object at the usual alignment. */
constexpr std::size_t headerSize = alignof (std::max_align_t);

MessageMemoryFactory** originOf (void* block) { return static_cast<MessageMemoryFactory**> (block); }

} // namespace pooled_message

void* PooledMessage::operator new (std::size_t size)
{
    using namespace pooled_message;
    auto* factory = MessageMemoryFactory::getInstalled();
    // The header is part of the request: with a 16-byte header, a 40-byte object asks the factory
    // for 56.
    void* block = factory != nullptr ? factory->allocate (size + headerSize) : ::operator new (size + headerSize);
    *originOf (block) = factory;
    return static_cast<char*> (block) + headerSize;
}

void PooledMessage::operator delete (void* object) noexcept
{
    using namespace pooled_message;

    if (object == nullptr)
        return;

    void* block = static_cast<char*> (object) - headerSize;

    if (auto* factory = *originOf (block))
        factory->release (block);
    else
        ::operator delete (block);
}

} // namespace messages
