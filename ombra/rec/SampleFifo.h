#pragma once

#include "ombra/AlignedAudioBuffer.h"

#include <atomic>

namespace rec
{

/** A multi-channel ring of samples between one writing and one reading thread, in 32-byte-aligned
    memory allocated up front. Whole blocks only: a write that does not fit and a read of more than
    is ready do nothing. Writes and reads need no lock of their own (one writer, one reader);
    reset and setNumChannels must not run beside them. */
class SampleFifo
{
public:
    SampleFifo (int numChannels, int capacity);

    /** Empties the ring. */
    void reset();
    /** Keeps the capacity; allocates only when the memory must grow, otherwise zeroes it. */
    void setNumChannels (int numChannels);

    /** Copies every ring channel from the given channels (null for silence); false when
        the block does not fit, writing nothing. Writer thread. */
    bool write (const float* const* channels, int numSamples);
    /** Copies numSamples of every ring channel into the buffer's first channels, from
        destStart; false when fewer are ready, reading nothing. Reader thread. */
    bool read (juce::AudioBuffer<float>& buffer, int destStart, int numSamples);

    int getNumReady() const noexcept { return numReady.load (std::memory_order_acquire); }
    int getCapacity() const noexcept { return capacity; }
    int getNumChannels() const noexcept { return memory.getNumChannels(); }
    bool isEmpty() const noexcept { return getNumReady() == 0; }
    float getFillRatio() const noexcept { return (float) getNumReady() / (float) capacity; }

private:
    const int capacity;
    ombra::AlignedAudioBuffer memory;
    std::atomic<int> numReady { 0 };
    int writePosition = 0, readPosition = 0;
};

} // namespace rec
