#pragma once

#include <juce_core/juce_core.h>

#include <bit>
#include <cstdint>

namespace core
{

/** A 32-bit set of bit flags. A plain value: no synchronisation. */
class Flags
{
public:
    Flags() noexcept = default;
    Flags (int mask) noexcept : value (mask) {}

    Flags& operator= (int mask) noexcept
    {
        value = mask;
        return *this;
    }

    int get() const noexcept { return value; }

    bool operator== (const Flags& other) const noexcept { return value == other.value; }
    bool operator== (int other) const noexcept          { return value == other; }

    void set (int mask) noexcept { value |= mask; }

    /** Clears the mask's bits; returns true when all of them were set before. */
    bool clear (int mask) noexcept
    {
        const auto allWereSet = testAll (mask);
        value &= ~mask;
        return allWereSet;
    }

    bool testAny (int mask) const noexcept { return (value & mask) != 0; }
    bool testAll (int mask) const noexcept { return (value & mask) == mask; }

    int countBits() const noexcept { return std::popcount (static_cast<std::uint32_t> (value)); }

private:
    int value = 0;

    JUCE_LEAK_DETECTOR (Flags)
};

} // namespace core
