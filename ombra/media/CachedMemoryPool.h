#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ombra
{

/** Keeps a few very large 32-byte aligned blocks alive for the whole run and lends them to sample
    buffers, so that loading and clearing long clips does not allocate hundreds of megabytes each time.
    Blocks are reused best-fit, only grow, and are freed when the pool is destroyed. */
class CachedMemoryPool : public juce::MessageListener
{
public:
    /** How much the pool reserves; the defaults are the program's. */
    struct Reserve
    {
        std::uint64_t minimumBlockBytes = 104857600;
        int initialBlocks = 2;
        int growBeforeScanBelow = 3;
        int maximumBlocks = 5;
    };

    class DynamicMemoryBlock
    {
    public:
        explicit DynamicMemoryBlock (std::uint64_t bytes);
        virtual ~DynamicMemoryBlock();

        /** Grows the block to at least the given size and marks it in use; null when it cannot grow,
            in which case the block keeps its memory and stays free. */
        void* acquire (std::uint64_t bytes);
        std::uint64_t getSize() const noexcept { return size; }
        bool isInUse() const noexcept { return inUse; }
        bool owns (const void* pointer) const noexcept { return pointer != nullptr && pointer == data; }
        void markFree() noexcept { inUse = false; }

    private:
        void* data = nullptr;
        std::uint64_t size = 0;
        bool inUse = false;
    };

    explicit CachedMemoryPool (Reserve reserve);
    ~CachedMemoryPool() override;

    /** The program's pool, made on first use with the reserve last configured. */
    static CachedMemoryPool* getInstance();
    /** Frees every block; every buffer must be gone. */
    static void deleteInstance();
    /** The reserve the next getInstance builds with (tests use a small one). */
    static void configure (Reserve reserve);

    /** Lends a block of at least the given size, or null when none can be had. Any thread. */
    void* acquire (std::uint64_t bytes);
    /** Gives a lent block back; the block is free again once the message thread has handled it. Any thread. */
    void release (void* pointer);

    int getNumBlocks() const;
    int getNumBlocksInUse() const;
    std::uint64_t getBlockSize (int index) const;

    void handleMessage (const juce::Message&) override;

private:
    DynamicMemoryBlock* addBlock (std::uint64_t bytes);
    DynamicMemoryBlock* findBestFreeBlock (std::uint64_t bytes) const;
    void markFree (void* pointer);

    const Reserve reserve;
    mutable juce::CriticalSection lock;
    std::vector<std::unique_ptr<DynamicMemoryBlock>> blocks;
};

} // namespace ombra
