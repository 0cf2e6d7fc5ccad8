/*
 * Maps runs of source positions onto a fixed ring, splitting a run in two where it passes the last
 * slot. Writing and reading use the same mapping, so a position is found again as long as the
 * capacity stays the same.
 */
#include "ombra/sources/CircularAudioBuffer.h"

namespace ombra
{

void CircularAudioBuffer::setSize (int numChannels, int newCapacity)
{
    capacity = std::max (0, newCapacity);
    storage.setSize (numChannels, capacity);
}

void CircularAudioBuffer::writeFrom (juce::PositionableAudioSource& source, juce::int64 pos, int k)
{
    k = std::min (k, capacity);
    if (k <= 0)
        return;

    // Runs that follow on from each other are rendered without a seek.
    if (source.getNextReadPosition() != pos)
        source.setNextReadPosition (pos);

    const int index = slotOf (pos);
    // With capacity 10, pos 8 and k 5, two samples go to slots 8 and 9, then three to slots 0 to
    // 2.
    const int first = std::min (k, capacity - index);
    source.getNextAudioBlock ({ &storage.getBuffer(), index, first });

    if (k > first)
        source.getNextAudioBlock ({ &storage.getBuffer(), 0, k - first });
}

void CircularAudioBuffer::read (juce::int64 pos, int k, juce::AudioBuffer<float>& destination,
                                int destinationStart) const noexcept
{
    // A zero capacity must stop here, as slotOf divides by it.
    if (k <= 0 || capacity <= 0)
        return;

    // Raw pointers only: the buffer's silence flag is written by the filler outside any lock.
    const int index = slotOf (pos);
    const int first = std::min (k, capacity - index);
    const int channels = std::min (destination.getNumChannels(), storage.getNumChannels());

    for (int c = 0; c < channels; ++c)
    {
        const auto* ring = storage.getChannelPointers()[c];
        auto* to = destination.getWritePointer (c, destinationStart);
        juce::FloatVectorOperations::copy (to, ring + index, first);
        juce::FloatVectorOperations::copy (to + first, ring, k - first);
    }
}

} // namespace ombra
