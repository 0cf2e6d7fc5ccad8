/*
 * Converts audio to 16-bit samples on the way into the buffer and back to float on the way out.
 * The fill methods take a reader, a float buffer or a positionable source and write the first one
 * or two channels; copyToBuffer and readInto serve the stored samples. Nothing here locks:
 * readInto can run beside a fill only because its caller passes the count of samples already
 * finished, and the fill writes beyond that count.
 */
#include "ombra/media/CachedAudioSampleBuffer.h"

#include "ombra/media/BufferFill.h"

namespace ombra
{

CachedAudioSampleBuffer::CachedAudioSampleBuffer (std::uint64_t channels, std::uint64_t samples, int poolFlag)
    : AudioBuffer<short> (channels, samples, poolFlag)
{
}

bool CachedAudioSampleBuffer::fillFromReader (juce::AudioFormatReader& reader, const FillRequest& request)
{
    if (request.numSamples == 0)
        return true;

    if (! buffer_fill::fits (request, getNumChannels(), getNumSamples()))
        return false;

    // The cast cannot overflow, since fits refuses counts above the largest int.
    const auto count = (int) request.numSamples;
    juce::HeapBlock<int> left ((size_t) count), right ((size_t) count);
    const auto targets = buffer_fill::chooseTargets (reader, request, getNumChannels());
    int* temporaries[2] = { targets.left ? left.get() : nullptr, targets.right ? right.get() : nullptr };

    const bool ok = reader.read (temporaries, 2, request.readerStartSample, count, true);
    const auto start = request.destinationStartSample;
    // When only the right side is wanted, it goes into channel 0; the left block was never filled
    // in that case.
    int* const sources[2] = { targets.rightOnly ? right.get() : left.get(), right.get() };

    for (int d = 0; d < targets.destinations; ++d)
    {
        auto* destination = getChannel (d) + start;

        // A floating-point reader puts float bits into the int blocks, so the same memory has to
        // be read as floats.
        if (reader.usesFloatingPointData)
            sample_memory::floatToInt16 (reinterpret_cast<const float*> (sources[d]), destination, count);
        else
            sample_memory::int32ToInt16 (sources[d], destination, count);
    }

    // One side read into a buffer of several channels is repeated in channel 1, so a mono source
    // is heard on both sides.
    if (getNumChannels() > 1 && targets.destinations < 2)
        std::copy_n (getChannel (0) + start, count, getChannel (1) + start);

    return ok;
}

void CachedAudioSampleBuffer::copyToBuffer (juce::AudioBuffer<float>& destination, const CopyRequest& request) const
{
    auto* source = getChannel (request.sourceChannel);

    if (source == nullptr || request.numSamples <= 0)
        return;

    destination.setNotClear();
    sample_memory::int16ToFloat (source + request.sourceStartSample,
                                 destination.getWritePointer (request.destinationChannel, request.destinationStartSample),
                                 request.numSamples);
}

void CachedAudioSampleBuffer::fillFromBuffer (const juce::AudioBuffer<float>& source, std::uint64_t destinationStart,
                                              int count, int sourceStart)
{
    if (count <= 0 || getNumChannels() == 0)
        return;

    // A mono source writes channel 0 only; unlike in fillFromReader, channel 1 keeps what it held.
    const auto channels = std::min<int> (source.getNumChannels() >= 2 ? 2 : 1, (int) getNumChannels());

    for (int c = 0; c < channels; ++c)
        sample_memory::floatToInt16 (source.getReadPointer (c, sourceStart), getChannel (c) + destinationStart, count);
}

void CachedAudioSampleBuffer::fillFromSource (juce::PositionableAudioSource& source, std::uint64_t destinationStart,
                                              int count, std::int64_t sourcePosition)
{
    if (count <= 0 || getNumChannels() == 0)
        return;

    juce::AudioBuffer<float> temporary (getNumChannels() >= 2 ? 2 : 1, count);
    // Whatever the source leaves unwritten in its block is stored as silence rather than as
    // leftover memory.
    temporary.clear();
    source.setNextReadPosition (sourcePosition);
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (&temporary, 0, count));

    for (int c = 0; c < temporary.getNumChannels(); ++c)
        sample_memory::floatToInt16 (temporary.getReadPointer (c), getChannel (c) + destinationStart, count);
}

CachedAudioSampleBuffer::ServedRead CachedAudioSampleBuffer::readInto (int* const* destChannels, int numDestChannels,
                                                                      int offset, std::int64_t start, int count,
                                                                      std::int64_t available) const
{
    ServedRead r;

    if (start < 0)
    {
        // For start -100 and count 256, 100 zeros are written and start becomes 0; the remaining
        // 156 samples then go to offset + 100.
        r.zerosBefore = (int) std::min<std::int64_t> (count, -start);

        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr && r.zerosBefore > 0)
                std::fill_n (reinterpret_cast<float*> (destChannels[c]) + offset, r.zerosBefore, 0.0f);

        start = 0;
    }

    // A start beyond the available part makes the difference negative, and the outer max turns
    // that into 0 copied samples.
    r.copied = (int) std::max<std::int64_t> (0, std::min<std::int64_t> (count - r.zerosBefore, available - start));

    // Destinations beyond the last stored channel repeat that channel, so a mono cache fills both
    // sides of a stereo read. The int pointers receive float bits, which suits a reader that
    // declares floating-point data.
    for (int c = 0; c < numDestChannels && r.copied > 0; ++c)
        if (destChannels[c] != nullptr)
            sample_memory::int16ToFloat (getChannel (std::min (c, (int) getNumChannels() - 1)) + start,
                                         reinterpret_cast<float*> (destChannels[c]) + offset + r.zerosBefore, r.copied);

    return r;
}

} // namespace ombra
