#pragma once

#include "engine/tempo/osc/Codec.h"

#include <vector>

namespace osc_test
{

/** An OSC 1.0 bundle as remote apps write one: "#bundle", the time tag, then each element with its
    size before it. */
inline juce::MemoryBlock encodeBundle (std::uint64_t timeTag, const std::vector<juce::MemoryBlock>& elements)
{
    juce::MemoryOutputStream out;
    out.write ("#bundle", 8);
    out.writeInt64BigEndian ((juce::int64) timeTag);

    for (const auto& element : elements)
    {
        out.writeIntBigEndian ((int) element.getSize());
        out << element;
    }

    return out.getMemoryBlock();
}

/** The time tag of a moment given in milliseconds since 1970. */
inline std::uint64_t timeTagAt (juce::int64 unixMs)
{
    const auto seconds = (std::uint64_t) (unixMs / 1000) + 2208988800ull;
    const auto fraction = ((((std::uint64_t) (unixMs % 1000)) << 32) + 999) / 1000;
    return (seconds << 32) | fraction;
}

} // namespace osc_test
