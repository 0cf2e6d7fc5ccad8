/*
 * Fills a planar float buffer straight from a JUCE reader and copies parts of it out to JUCE
 * buffers. The reader writes into the buffer's own memory through int pointers, so integer samples
 * are turned into floats in place.
 */
#include "ombra/media/ProcessedAudioSampleBuffer.h"

#include "ombra/media/BufferFill.h"

namespace ombra
{

ProcessedAudioSampleBuffer::ProcessedAudioSampleBuffer (std::uint64_t channels, std::uint64_t samples)
    : AudioBuffer<float> (channels, samples, ownMemory)
{
}

bool ProcessedAudioSampleBuffer::fillFromReader (juce::AudioFormatReader& reader, const FillRequest& request)
{
    // An empty request succeeds before its range is checked.
    if (request.numSamples == 0)
        return true;

    if (! buffer_fill::fits (request, getNumChannels(), getNumSamples()))
        return false;

    const auto count = (int) request.numSamples;
    const auto start = request.destinationStartSample;
    const auto targets = buffer_fill::chooseTargets (reader, request, getNumChannels());
    auto* first = reinterpret_cast<int*> (getChannel (0) + start);
    auto* second = targets.destinations == 2 ? reinterpret_cast<int*> (getChannel (1) + start) : nullptr;
    // A null first entry makes the reader skip its left channel, so with rightOnly its right
    // channel lands in channel 0.
    int* destinations[2] = { targets.rightOnly ? nullptr : first, targets.rightOnly ? first : second };

    const bool ok = reader.read (destinations, 2, request.readerStartSample, count, true);

    // Integer readers deliver samples scaled to the full 32 bits: 1073741824 becomes 0.5. Float
    // readers have already stored floats.
    if (! reader.usesFloatingPointData)
        for (auto* d : destinations)
            if (d != nullptr)
                juce::FloatVectorOperations::convertFixedToFloat (reinterpret_cast<float*> (d), d,
                                                                   1.0f / 2147483648.0f, count);

    // Only channel 0 was read, so channel 1 gets the same samples, after the conversion.
    if (getNumChannels() > 1 && targets.destinations < 2)
        std::copy_n (getChannel (0) + start, count, getChannel (1) + start);

    return ok;
}

void ProcessedAudioSampleBuffer::copyToBuffer (juce::AudioBuffer<float>& destination, const CopyRequest& request) const
{
    auto* source = getChannel (request.sourceChannel);

    if (source == nullptr || request.numSamples <= 0)
        return;

    destination.copyFrom (request.destinationChannel, request.destinationStartSample,
                          source + request.sourceStartSample, request.numSamples);
}

} // namespace ombra
