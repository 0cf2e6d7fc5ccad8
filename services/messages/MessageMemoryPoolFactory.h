#pragma once

#include "services/messages/MemoryPool.h"
#include "services/messages/MessageMemoryFactory.h"

#include <memory>
#include <vector>

namespace messages
{

/** The program's message allocator: one messages::MemoryPool per distinct message size, made with
    1024 blocks the first time the size is asked for, so steady message traffic touches the heap
    no more once the pools are warm. One lock guards every operation; any thread. */
class MessageMemoryPoolFactory : public MessageMemoryFactory
{
public:
    static constexpr std::size_t defaultBlockCount = 1024;

    MessageMemoryPoolFactory() = default;

    /** Frees the idle blocks; lent ones stay with their users (see messages::MemoryPool). */
    ~MessageMemoryPoolFactory() override = default;

    void* allocate (std::size_t size) override;
    void release (void* block) override;
    void trim() override;

    /** Prepares count blocks of the size: reserves them in that size's pool, made when missing. */
    void addPool (std::size_t size, std::size_t count);

    /** Blocks of that size now lent and now idle; 0 and 0 for a size without pool. */
    std::size_t getNumLent (std::size_t size) const;
    std::size_t getNumIdle (std::size_t size) const;

private:
    MemoryPool* findPool (std::size_t size) const;

    std::vector<std::size_t> blockSizes;
    std::vector<std::unique_ptr<MemoryPool>> pools;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageMemoryPoolFactory)
};

} // namespace messages
