#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>

namespace ombra
{

/** A planar sample buffer that readers fill and that is copied into float audio buffers. */
class IBuffer
{
public:
    struct FillRequest
    {
        std::int64_t readerStartSample = 0;
        bool useLeft = true;
        bool useRight = true;
        std::uint64_t destinationStartSample = 0;
        std::uint64_t numSamples = 0;
    };

    struct CopyRequest
    {
        int sourceChannel = 0;
        std::uint64_t sourceStartSample = 0;
        int destinationChannel = 0;
        int destinationStartSample = 0;
        int numSamples = 0;
    };

    virtual std::uint64_t getNumChannels() const = 0;
    virtual std::uint64_t getNumSamples() const = 0;
    /** Reads from the reader into this buffer; returns the reader's result. */
    virtual bool fillFromReader (juce::AudioFormatReader& reader, const FillRequest& request) = 0;
    virtual void copyToBuffer (juce::AudioBuffer<float>& destination, const CopyRequest& request) const = 0;

protected:
    ~IBuffer() = default;
};

} // namespace ombra
