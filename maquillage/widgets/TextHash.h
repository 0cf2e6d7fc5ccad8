#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace maquillage
{

/** The 32-bit hash h = 31·h + code point of a text, wrapping; the same value as
    juce::String::hashCode, computed without signed overflow. Any thread. */
inline int hashOfText (const juce::String& text) noexcept
{
    std::uint32_t h = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        h = 31u * h + static_cast<std::uint32_t> (p.getAndAdvance());

    return static_cast<int> (h);
}

/** The 64-bit hash h = 101·h + code point, wrapping; juce::String::hashCode64's value. Any thread. */
inline juce::int64 hashOfText64 (const juce::String& text) noexcept
{
    std::uint64_t h = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        h = 101u * h + static_cast<std::uint64_t> (p.getAndAdvance());

    return static_cast<juce::int64> (h);
}

} // namespace maquillage
