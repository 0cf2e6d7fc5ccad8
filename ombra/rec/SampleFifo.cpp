/*
 * Moves blocks of samples between two threads through a ring buffer. While blocks flow, the writer
 * alone moves writePosition and the reader alone moves readPosition; the two meet in numReady,
 * which is raised after samples are copied in and lowered after they are copied out.
 */
#include "ombra/rec/SampleFifo.h"

namespace rec
{

// The ring gets one sample more than requested: a request for 8 gives a capacity of 9, and all 9
// can be filled.
SampleFifo::SampleFifo (int numChannels, int requestedCapacity)
    : capacity (requestedCapacity + 1), memory (numChannels, requestedCapacity + 1)
{
}

void SampleFifo::reset()
{
    writePosition = readPosition = 0;
    numReady.store (0, std::memory_order_release);
}

void SampleFifo::setNumChannels (int numChannels)
{
    // Changing the channel count invalidates what the ring held, so the positions and the count
    // restart with it.
    memory.setSize (numChannels, capacity, false, true, true);
    reset();
}

bool SampleFifo::write (const float* const* channels, int numSamples)
{
    if (numSamples <= 0)
        return numSamples == 0;
    // The reader can only lower the count meanwhile, so an outdated value may refuse a block but
    // never lets unread samples be overwritten.
    if (getNumReady() + numSamples > capacity)
        return false;

    // Splits the block at the ring's end. With capacity 9, writePosition 7 and 4 samples, 2 go to
    // indices 7 and 8, 2 to indices 0 and 1, and the position becomes 2.
    const auto first = juce::jmin (numSamples, capacity - writePosition);
    auto& ring = memory.getBuffer();

    for (int ch = 0; ch < ring.getNumChannels(); ++ch)
    {
        auto* dest = ring.getWritePointer (ch);
        if (const auto* source = channels[ch])
        {
            juce::FloatVectorOperations::copy (dest + writePosition, source, first);
            juce::FloatVectorOperations::copy (dest, source + first, numSamples - first);
        }
        else
        {
            juce::FloatVectorOperations::clear (dest + writePosition, first);
            juce::FloatVectorOperations::clear (dest, numSamples - first);
        }
    }

    writePosition = (writePosition + numSamples) % capacity;
    // Must follow the copying: raising the count is what makes the samples visible to the reader.
    numReady.fetch_add (numSamples, std::memory_order_acq_rel);
    return true;
}

bool SampleFifo::read (juce::AudioBuffer<float>& buffer, int destStart, int numSamples)
{
    if (numSamples <= 0 || getNumReady() < numSamples)
        return false;

    jassert (buffer.getNumChannels() >= getNumChannels() && buffer.getNumSamples() >= destStart + numSamples);
    const auto first = juce::jmin (numSamples, capacity - readPosition);
    const auto& ring = memory.getBuffer();

    for (int ch = 0; ch < ring.getNumChannels(); ++ch)
    {
        const auto* source = ring.getReadPointer (ch);
        auto* dest = buffer.getWritePointer (ch, destStart);
        juce::FloatVectorOperations::copy (dest, source + readPosition, first);
        juce::FloatVectorOperations::copy (dest + first, source, numSamples - first);
    }

    readPosition = (readPosition + numSamples) % capacity;
    // Only now may the writer reuse this space, so the count drops after the samples have been
    // copied out.
    numReady.fetch_sub (numSamples, std::memory_order_acq_rel);
    return true;
}

} // namespace rec
