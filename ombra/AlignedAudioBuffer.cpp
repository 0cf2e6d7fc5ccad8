/*
 * Computes the layout of one zeroed block, rounded-up channel strides first and the pointer list
 * last, then cuts it from a calloc allocation and points the juce view into it. Each change of
 * shape goes through setSize, which obtains or reuses memory and ends in pointChannels. The view
 * and the list refer into the block, so both are renewed whenever the shape changes.
 */
#include "ombra/AlignedAudioBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ombra
{

namespace aligned_audio_buffer
{
size_t roundUp (size_t value, size_t multiple) noexcept { return (value + multiple - 1) / multiple * multiple; }

// One slot more than the channels, for the terminating null: with 8-byte pointers, 2 channels need
// 24 bytes, rounded to 32.
size_t listBytesFor (int numChannels) noexcept
{
    return roundUp (((size_t) numChannels + 1) * sizeof (float*), 16);
}
} // namespace aligned_audio_buffer

AlignedAudioBuffer::AlignedAudioBuffer() noexcept
    : view (nullptr, 0, 0)
{
}

AlignedAudioBuffer::AlignedAudioBuffer (int numChannels, int numSamples)
    : AlignedAudioBuffer()
{
    setSize (numChannels, numSamples);
}

AlignedAudioBuffer::~AlignedAudioBuffer()
{
    std::free (allocation);
}

// 100 samples are 400 bytes and give a stride of 416; a negative count gives 0.
size_t AlignedAudioBuffer::strideFor (int numSamples) noexcept
{
    return aligned_audio_buffer::roundUp ((size_t) juce::jmax (0, numSamples) * sizeof (float), alignment);
}

std::byte* AlignedAudioBuffer::allocateZeroed (size_t bytes, void*& allocated)
{
    // calloc hands a large block out as the system gave it, its pages zero and not yet in memory,
    // where an aligned allocation and a memset bring every page in: a buffer sized for the most it
    // may hold (a recorder's FIFO, a stretcher's largest input) costs memory for what it holds.
    allocated = std::calloc (1, bytes + alignment);
    if (allocated == nullptr)
        throw std::bad_alloc();
    const auto address = reinterpret_cast<std::uintptr_t> (allocated);
    // The step forward is at most alignment - 1 bytes, which the extra bytes asked of calloc
    // cover.
    return static_cast<std::byte*> (allocated) + (aligned_audio_buffer::roundUp (address, alignment) - address);
}

void AlignedAudioBuffer::setSize (int numChannels, int numSamples, bool keepExistingContent,
                                  bool clearExtraSpace, bool avoidReallocating)
{
    numChannels = juce::jmax (0, numChannels);
    numSamples = juce::jmax (0, numSamples);
    // An unchanged shape leaves the samples as they are, even with clearExtraSpace set. The test
    // of block lets a first 0 by 0 request still allocate its list.
    if (block != nullptr && numChannels == getNumChannels() && numSamples == getNumSamples())
        return;

    const auto newStride = strideFor (numSamples);
    const auto dataBytes = (size_t) numChannels * newStride;
    const auto total = dataBytes + aligned_audio_buffer::listBytesFor (numChannels);
    const bool wasClear = view.hasBeenCleared();

    if (keepExistingContent && block != nullptr)
    {
        void* freshAllocation = nullptr;
        auto* fresh = allocateZeroed (total, freshAllocation);
        if (! wasClear)
        {
            // Copied channel by channel because the strides may differ. The old list lies in the
            // old block, so that block is freed only afterwards.
            const auto samples = (size_t) juce::jmin (getNumSamples(), numSamples);
            for (int c = 0; c < juce::jmin (getNumChannels(), numChannels); ++c)
                std::memcpy (fresh + (size_t) c * newStride, channelList[c], samples * sizeof (float));
        }
        std::free (allocation);
        allocation = freshAllocation;
        block = fresh;
        allocatedBytes = total;
    }
    else if (avoidReallocating && allocatedBytes >= total)
    {
        if (clearExtraSpace || wasClear)
            std::memset (block, 0, total);
    }
    else
    {
        std::free (allocation);
        allocation = nullptr;
        block = nullptr;
        block = allocateZeroed (total, allocation);
        allocatedBytes = total;
    }

    stride = newStride;
    channelDataBytes = dataBytes;
    pointChannels (numChannels, numSamples);
}

void AlignedAudioBuffer::pointChannels (int numChannels, int numSamples)
{
    // Needs stride and channelDataBytes already set for the new shape.
    channelList = reinterpret_cast<float**> (block + channelDataBytes);
    for (int c = 0; c < numChannels; ++c)
        channelList[c] = reinterpret_cast<float*> (block + (size_t) c * stride);
    channelList[numChannels] = nullptr;
    view.setDataToReferTo (channelList, numChannels, numSamples);
}

} // namespace ombra
