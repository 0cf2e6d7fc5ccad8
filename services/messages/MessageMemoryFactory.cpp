/*
 * Keeps the process-wide factory in two function-local statics, an atomic pointer for readers on
 * any thread and an owner that install fills once it has won the atomic slot.
 */
#include "services/messages/MessageMemoryFactory.h"

#include <atomic>

namespace messages
{

namespace message_memory_factory
{

std::atomic<MessageMemoryFactory*>& installed()
{
    static std::atomic<MessageMemoryFactory*> factory { nullptr };
    return factory;
}

/** Owns the installed factory until the process ends. */
std::unique_ptr<MessageMemoryFactory>& owner()
{
    static std::unique_ptr<MessageMemoryFactory> factory;
    return factory;
}

} // namespace message_memory_factory

bool MessageMemoryFactory::install (std::unique_ptr<MessageMemoryFactory> factory)
{
    using namespace message_memory_factory;
    MessageMemoryFactory* none = nullptr;

    // The exchange succeeds only while the slot is null; a refused factory dies with the
    // parameter.
    if (factory == nullptr || ! installed().compare_exchange_strong (none, factory.get()))
        return false;

    owner() = std::move (factory);
    return true;
}

MessageMemoryFactory* MessageMemoryFactory::getInstalled() noexcept
{
    return message_memory_factory::installed().load();
}

} // namespace messages
