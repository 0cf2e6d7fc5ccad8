#pragma once

#include "ombra/media/IBuffer.h"

namespace ombra::buffer_fill
{

/** Which reader sides a fill reads and how many of the buffer's channels receive them. */
struct Targets
{
    bool left = false, right = false, rightOnly = false;
    int destinations = 0;
};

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
