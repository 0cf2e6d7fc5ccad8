#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>

namespace ombra
{

/** The engine's audio buffer: planar float channels that each start on a 32-byte boundary and
    are padded to a multiple of 8 samples, with the channel-pointer list (null-terminated) after
    the sample data in one block. It owns that block and exposes it as a juce::AudioBuffer<float>
    that refers to it, which is what processors receive.

    Sizing may allocate: do it in prepareToPlay, or on the audio thread only through setSize with
    avoidReallocating once the block is large enough. */
class AlignedAudioBuffer
{
public:
    static constexpr size_t alignment = 32;

    AlignedAudioBuffer() noexcept;
    /** A zeroed buffer of the given size. */
    AlignedAudioBuffer (int numChannels, int numSamples);
    ~AlignedAudioBuffer();

    AlignedAudioBuffer (const AlignedAudioBuffer&) = delete;
    AlignedAudioBuffer& operator= (const AlignedAudioBuffer&) = delete;

    /** Gives the buffer a new shape. keepExistingContent copies what fits into a fresh block;
        otherwise avoidReallocating reuses the block when it holds the new shape. New memory, and
        reused memory when clearExtraSpace is set or the buffer was marked clear, is zeroed. */
    void setSize (int numChannels, int numSamples, bool keepExistingContent = false,
                  bool clearExtraSpace = false, bool avoidReallocating = false);

    int getNumChannels() const noexcept { return view.getNumChannels(); }
    int getNumSamples() const noexcept { return view.getNumSamples(); }
    /** Bytes from one channel's start to the next one's. */
    size_t getChannelStride() const noexcept { return stride; }
    size_t getAllocatedBytes() const noexcept { return allocatedBytes; }
    /** Offset of the channel-pointer list inside the block. */
    size_t getChannelDataBytes() const noexcept { return channelDataBytes; }
    /** The null-terminated channel-pointer list inside the block. */
    float* const* getChannelPointers() const noexcept { return channelList; }

    juce::AudioBuffer<float>& getBuffer() noexcept { return view; }
    const juce::AudioBuffer<float>& getBuffer() const noexcept { return view; }

    /** Stride for a channel of n samples: 4n bytes raised to a multiple of 32. */
    static size_t strideFor (int numSamples) noexcept;

private:
    void* allocation = nullptr; // what the block was cut from, up to alignment bytes before it
    std::byte* block = nullptr;
    size_t allocatedBytes = 0, channelDataBytes = 0, stride = 0;
    float** channelList = nullptr;
    juce::AudioBuffer<float> view;

    /** Zeroed memory for the block, at the alignment; allocated is what to free. */
    static std::byte* allocateZeroed (size_t bytes, void*& allocated);
    void pointChannels (int numChannels, int numSamples);
};

} // namespace ombra
