#pragma once

#include "ombra/media/IBuffer.h"

#include <limits>

namespace ombra::buffer_fill
{

/** Which reader sides a fill reads and how many of the buffer's channels receive them. */
struct Targets
{
    bool left = false, right = false, rightOnly = false;
    int destinations = 0;
};

/** Whether the request's range lies inside a buffer of that size. */
inline bool fits (const IBuffer::FillRequest& request, std::uint64_t bufferChannels, std::uint64_t bufferSamples)
{
    return bufferChannels > 0 && request.destinationStartSample <= bufferSamples
           && request.numSamples <= bufferSamples - request.destinationStartSample
           && request.numSamples <= (std::uint64_t) std::numeric_limits<int>::max();
}

inline Targets chooseTargets (const juce::AudioFormatReader& reader, const IBuffer::FillRequest& request,
                              std::uint64_t bufferChannels)
{
    if (request.useLeft == request.useRight)
        return { true, true, false, reader.numChannels >= 2 && bufferChannels >= 2 ? 2 : 1 };

    if (request.useLeft || reader.numChannels < 2)
        return { true, false, false, 1 };

    return { false, true, true, 1 };
}

} // namespace ombra::buffer_fill
