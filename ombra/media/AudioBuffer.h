/*
 * Keeps planar samples of one type in a single block with a pointer for each channel. The
 * constructor and setSize go through allocate, which sets the block, the sizes and the channel
 * table together; giveUpMemory hands the block back. poolFlag ties the two: zero or above means
 * the block is the pool's, below zero the buffer's own. The class has no lock, so a resize must
 * not overlap with use of the channel pointers.
 */
#pragma once

#include "ombra/media/CachedMemoryPool.h"
#include "ombra/media/IBuffer.h"
#include "ombra/media/SampleMemory.h"

#include <array>
#include <atomic>

namespace ombra
{

/** Typed planar samples in one allocation, every channel on a 32-byte boundary; the memory comes from
    the program's pool when asked and available, otherwise from the buffer's own allocation. */
template <typename T>
class AudioBuffer : public IBuffer
{
public:
    static constexpr int maximumChannels = 32;
    static constexpr int ownMemory = -1;

    AudioBuffer (std::uint64_t channels, std::uint64_t samples, int poolFlag) : poolFlag (poolFlag)
    {
        ++liveInstances;
        allocate (std::min<std::uint64_t> (channels, maximumChannels), samples);
    }

    virtual ~AudioBuffer()
    {
        --liveInstances;
        giveUpMemory();
    }

    std::uint64_t getNumChannels() const override { return numChannels; }
    std::uint64_t getNumSamples() const override { return numSamples; }
    std::uint64_t getStrideBytes() const noexcept { return strideBytes; }
    std::uint64_t getTotalBytes() const noexcept { return totalBytes; }
    bool usesPoolMemory() const noexcept { return poolFlag >= 0; }

    T* getChannel (int channel) const noexcept
    {
        return juce::isPositiveAndBelow (channel, maximumChannels) ? channels[(size_t) channel] : nullptr;
    }

    /** A new size gives up the memory and takes an own allocation; the content is not kept. */
    void setSize (std::uint64_t newChannels, std::uint64_t newSamples)
    {
        if (newChannels == numChannels && newSamples == numSamples)
            return;

        // This must run while poolFlag still tells where the block came from. It also nulls data,
        // which allocate checks before taking a new block.
        giveUpMemory();
        poolFlag = ownMemory;
        allocate (std::min<std::uint64_t> (newChannels, maximumChannels), newSamples);
    }

    static inline std::atomic<int> liveInstances { 0 };

private:
    void allocate (std::uint64_t newChannels, std::uint64_t newSamples)
    {
        // Rounds the channel size up to a multiple of 32 bytes: 100 shorts are 200 bytes, (200 +
        // 31) / 32 * 32 = 224, so channel 1 starts at byte 224.
        strideBytes = (newSamples * sizeof (T) + 31) / 32 * 32;
        totalBytes = newChannels * strideBytes;

        if (poolFlag >= 0 && totalBytes > 0)
            data = static_cast<char*> (CachedMemoryPool::getInstance()->acquire (totalBytes));

        // Also reached when the pool returned null; the flag is then reset so that giveUpMemory
        // matches the real origin.
        if (data == nullptr)
        {
            poolFlag = ownMemory;
            data = static_cast<char*> (sample_memory::allocateAligned ((std::size_t) totalBytes));
        }

        // Without memory the sizes become 0 and the channel pointers null, which is how owners
        // notice the failure.
        const bool ok = data != nullptr;
        numChannels = ok ? newChannels : 0;
        numSamples = ok ? newSamples : 0;
        strideBytes = ok ? strideBytes : 0;
        totalBytes = ok ? totalBytes : 0;

        for (std::uint64_t i = 0; i < (std::uint64_t) maximumChannels; ++i)
            channels[i] = i < numChannels ? reinterpret_cast<T*> (data + i * strideBytes) : nullptr;
    }

    void giveUpMemory()
    {
        if (data == nullptr)
            return;

        if (poolFlag < 0)
            sample_memory::freeAligned (data);
        else
            CachedMemoryPool::getInstance()->release (data);

        data = nullptr;
    }

    std::uint64_t numChannels = 0, numSamples = 0, strideBytes = 0, totalBytes = 0;
    char* data = nullptr;
    std::array<T*, maximumChannels> channels {};
    int poolFlag;

    JUCE_DECLARE_NON_COPYABLE (AudioBuffer)
};

} // namespace ombra
