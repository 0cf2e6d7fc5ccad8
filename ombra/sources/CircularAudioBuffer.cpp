#include "ombra/sources/CircularAudioBuffer.h"

namespace ombra
{

void CircularAudioBuffer::setSize (int numChannels, int capacity)
{
    size = std::max (0, capacity) + 1;
    storage.setSize (numChannels, size);
    reset();
}

void CircularAudioBuffer::reset() noexcept
{
    readyStart = readyEnd = fillStart = fillEnd = 0;
}

int CircularAudioBuffer::dropFromStart (int k) noexcept
{
    const int r = std::max (0, k - getFreeSpace());

    if (r > 0)
    {
        fillStart = wrap (fillStart + r);
        readyStart = wrap (readyStart + r);
    }

    return r;
}

int CircularAudioBuffer::dropFromEnd (int k) noexcept
{
    const int r = std::max (0, k - getFreeSpace());

    if (r > 0)
    {
        fillEnd = wrap (fillEnd - r);
        readyEnd = wrap (readyEnd - r);
    }

    return r;
}

void CircularAudioBuffer::renderInto (juce::PositionableAudioSource& source, int index, int k)
{
    const int first = std::min (k, size - index);
    source.getNextAudioBlock ({ &storage.getBuffer(), index, first });

    if (k > first)
        source.getNextAudioBlock ({ &storage.getBuffer(), 0, k - first });
}

void CircularAudioBuffer::copyInto (const juce::AudioBuffer<float>& source, int start, int index, int k)
{
    const int first = std::min (k, size - index);
    const int channels = std::min (source.getNumChannels(), storage.getNumChannels());

    for (int c = 0; c < channels; ++c)
    {
        auto* ring = storage.getChannelPointers()[c];
        const auto* from = source.getReadPointer (c, start);
        juce::FloatVectorOperations::copy (ring + index, from, first);
        juce::FloatVectorOperations::copy (ring, from + first, k - first);
    }
}

void CircularAudioBuffer::appendFrom (juce::PositionableAudioSource& source, juce::int64 pos, int k)
{
    if (k <= 0)
        return;

    if (source.getNextReadPosition() != pos)
        source.setNextReadPosition (pos);

    renderInto (source, fillEnd, k);
    fillEnd = wrap (fillEnd + k);
}

void CircularAudioBuffer::prependFrom (juce::PositionableAudioSource& source, juce::int64 pos, int k)
{
    if (k <= 0)
        return;

    if (source.getNextReadPosition() != pos)
        source.setNextReadPosition (pos);

    fillStart = wrap (fillStart - k);
    renderInto (source, fillStart, k);
}

void CircularAudioBuffer::appendFrom (const juce::AudioBuffer<float>& source, int start, int k)
{
    if (k <= 0)
        return;

    copyInto (source, start, fillEnd, k);
    fillEnd = wrap (fillEnd + k);
}

void CircularAudioBuffer::prependFrom (const juce::AudioBuffer<float>& source, int start, int k)
{
    if (k <= 0)
        return;

    fillStart = wrap (fillStart - k);
    copyInto (source, start, fillStart, k);
}

void CircularAudioBuffer::commit() noexcept
{
    readyStart = fillStart;
    readyEnd = fillEnd;
}

void CircularAudioBuffer::read (int offset, int k, juce::AudioBuffer<float>& destination,
                                int destinationStart) const noexcept
{
    // Raw pointers only: the ring's silence flag is written by the filler outside any lock.
    const int index = wrap (readyStart + offset);
    const int first = std::min (k, size - index);
    const int channels = std::min (destination.getNumChannels(), storage.getNumChannels());

    for (int c = 0; c < channels; ++c)
    {
        const auto* ring = storage.getChannelPointers()[c];
        auto* to = destination.getWritePointer (c, destinationStart);
        juce::FloatVectorOperations::copy (to, ring + index, first);
        juce::FloatVectorOperations::copy (to + first, ring, k - first);
    }
}

float CircularAudioBuffer::readSample (int channel, int offset) const noexcept
{
    return storage.getChannelPointers()[channel][wrap (readyStart + offset)];
}

float CircularAudioBuffer::getRMSLevel (int channel, int offset, int k) const noexcept
{
    if (k <= 0)
        return 0.0f;

    double sum = 0;

    for (int i = 0; i < k; ++i)
    {
        const auto s = (double) readSample (channel, offset + i);
        sum += s * s;
    }

    return (float) std::sqrt (sum / k);
}

} // namespace ombra
