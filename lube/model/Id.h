/*
 * Wraps a 64-bit number in a type of its own; the explicit constructor keeps plain integers from
 * turning into identifiers unnoticed.
 */
#pragma once

#include <cstdint>

namespace lube
{

/** An identifier: an unsigned 64-bit number, 0 being the null identifier. */
struct Id
{
    std::uint64_t value = 0;

    constexpr Id() noexcept = default;
    constexpr explicit Id (std::uint64_t number) noexcept : value (number) {}

    static const Id null;

    constexpr std::uint64_t getValue() const noexcept { return value; }

    // Unsigned arithmetic wraps, so incrementing the largest value gives 0, the null identifier.
    Id& operator++() noexcept            { ++value; return *this; }
    Id& operator+= (Id other) noexcept   { value += other.value; return *this; }
    Id& operator-= (Id other) noexcept   { value -= other.value; return *this; }

    constexpr bool isNull() const noexcept    { return value == 0; }
    constexpr bool isNotNull() const noexcept { return value != 0; }

    constexpr bool operator== (const Id&) const noexcept = default;
};

inline constexpr Id Id::null {};

} // namespace lube
