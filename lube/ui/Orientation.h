#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace lube
{

/** The direction in which a surface or box places its content: along x or along y, forwards or
    backwards. A plain value; any thread. */
class Orientation
{
public:
    enum Value : int32_t
    {
        leftToRightValue = 0,
        rightToLeftValue = 1,
        topToBottomValue = 2,
        bottomToTopValue = 3
    };

    /** Right to left. */
    constexpr Orientation() noexcept = default;
    constexpr explicit Orientation (int32_t v) noexcept : value (v) {}

    constexpr int32_t getValue() const noexcept { return value; }
    constexpr bool operator!= (const Orientation& other) const noexcept { return value != other.value; }
    constexpr bool operator== (const Orientation& other) const noexcept { return value == other.value; }

    /** Values outside 0..3 are neither horizontal nor of any single direction; they count as vertical. */
    constexpr bool isHorizontal() const noexcept { return (uint32_t) value < 2; }
    constexpr bool isVertical() const noexcept   { return ! isHorizontal(); }

    constexpr bool isLeftToRight() const noexcept { return value == leftToRightValue; }
    constexpr bool isRightToLeft() const noexcept { return value == rightToLeftValue; }
    constexpr bool isTopToBottom() const noexcept { return value == topToBottomValue; }
    constexpr bool isBottomToTop() const noexcept { return value == bottomToTopValue; }
    constexpr bool isLeftToRightOrBottomToTop() const noexcept { return isLeftToRight() || isBottomToTop(); }
    constexpr bool isRightToLeftOrTopToBottom() const noexcept { return isRightToLeft() || isTopToBottom(); }

    /** The next direction in the cycle 0, 1, 2, 3, 0. */
    constexpr Orientation next() const noexcept { return Orientation ((int32_t) (((uint32_t) value + 1) & 3)); }

    /** Moves the position past an item of the given size in the orientation's direction; a value
        outside 0..3 leaves it where it is. */
    static void advance (Orientation orientation, int& y, int height, int& x, int width) noexcept;

    /** Draws the line that separates items at the given position: a vertical line across the height
        for a horizontal orientation, otherwise a horizontal line across the width. */
    static void drawSeparator (Orientation orientation, juce::Graphics& g, int width, int height, int position);

    static const Orientation leftToRight;
    static const Orientation rightToLeft;
    static const Orientation topToBottom;
    static const Orientation bottomToTop;

private:
    int32_t value = rightToLeftValue;
};

inline constexpr Orientation Orientation::leftToRight { leftToRightValue };
inline constexpr Orientation Orientation::rightToLeft { rightToLeftValue };
inline constexpr Orientation Orientation::topToBottom { topToBottomValue };
inline constexpr Orientation Orientation::bottomToTop { bottomToTopValue };

} // namespace lube
