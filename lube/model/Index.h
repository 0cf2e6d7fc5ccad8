/*
 * Represents a position with ordering, wrapping arithmetic and clamping to a half-open range. The
 * operators go through two private helpers that do the sum or difference in unsigned numbers. The
 * value -1 gets no special treatment in them: Index::none plus 1 is 0, and none sorts before 0.
 */
#pragma once

#include <cstdint>

namespace lube
{

/** A position: a signed 64-bit number, -1 meaning no index. */
struct Index
{
    std::int64_t value = -1;

    constexpr Index() noexcept = default;
    // Deliberately usable as an implicit conversion: functions that return an Index can simply
    // return 0.
    constexpr Index (std::int64_t number) noexcept : value (number) {}

    static const Index none;

    constexpr std::int64_t getValue() const noexcept { return value; }
    void setNone() noexcept { value = -1; }

    // Only -1 counts as no index; other negative values, such as -2, do not.
    constexpr bool isNone() const noexcept    { return value == -1; }
    constexpr bool isNotNone() const noexcept { return value != -1; }

    constexpr bool operator== (const Index&) const noexcept = default;
    constexpr bool operator< (const Index& other) const noexcept  { return value < other.value; }
    constexpr bool operator<= (const Index& other) const noexcept { return value <= other.value; }

    // Arithmetic wraps in two's complement instead of overflowing.
    Index& operator++() noexcept                 { value = wrap (value, 1); return *this; }
    Index& operator--() noexcept                 { value = wrap (value, -1); return *this; }
    Index& operator+= (const Index& o) noexcept  { value = wrap (value, o.value); return *this; }
    Index& operator-= (const Index& o) noexcept  { value = wrapNegated (value, o.value); return *this; }

    constexpr Index operator+ (const Index& o) const noexcept { return Index (wrap (value, o.value)); }
    constexpr Index operator- (const Index& o) const noexcept { return Index (wrapNegated (value, o.value)); }
    constexpr Index operator- (int o) const noexcept          { return Index (wrapNegated (value, o)); }

    /** Limits the index to low .. high - 1 (to low when the range is empty). */
    Index& clamp (const Index& low, const Index& high) noexcept { return *this = clamped (low, high); }

    constexpr Index clamped (const Index& low, const Index& high) const noexcept
    {
        auto limited = value;
        // The upper limit comes first and the lower one has the last word. With low 0 and high 10,
        // 12 becomes 9; with the empty range 5 to 5, 7 first becomes 4 and then 5.
        if (high.value <= limited) limited = wrapNegated (high.value, 1);
        if (limited < low.value)   limited = low.value;
        return Index (limited);
    }

private:
    static constexpr std::int64_t wrap (std::int64_t a, std::int64_t b) noexcept
    {
        // Signed overflow would be undefined, while unsigned addition wraps: the largest value
        // plus 1 gives the smallest.
        return (std::int64_t) ((std::uint64_t) a + (std::uint64_t) b);
    }

    static constexpr std::int64_t wrapNegated (std::int64_t a, std::int64_t b) noexcept
    {
        return (std::int64_t) ((std::uint64_t) a - (std::uint64_t) b);
    }
};

inline constexpr Index Index::none { -1 };

} // namespace lube
