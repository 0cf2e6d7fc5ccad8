/*
 * Checks core::Interval, a start and a length, and above all mapValue, which carries a value's
 * relative position in one interval over to another. The expected result is target.start + (value
 * - source.start) / source.length * target.length. How that is rounded depends on the target's
 * type, so int, 64-bit and floating-point targets have tests of their own.
 */
#include "base/core/Interval.h"

#include <gtest/gtest.h>

#include <climits>

TEST (Interval, BuildsFromOneAxisOfARectangle)
{
    // The last argument picks the axis: true takes 2 and 40 from the rectangle, false takes 1 and
    // 30.
    const core::Interval<int> vertical (1, 2, 30, 40, true);
    EXPECT_EQ (vertical.start, 2);
    EXPECT_EQ (vertical.length, 40);
    EXPECT_EQ (vertical.getEnd(), 42);

    const core::Interval<int> horizontal (1, 2, 30, 40, false);
    EXPECT_EQ (horizontal.start, 1);
    EXPECT_EQ (horizontal.length, 30);

    const core::Interval<int> empty;
    EXPECT_EQ (empty.start, 0);
    EXPECT_EQ (empty.length, 0);
}

TEST (Interval, FloatFromInt)
{
    const core::Interval<float> converted (core::Interval<int> (-3, 7));
    EXPECT_EQ (converted.start, -3.0f);
    EXPECT_EQ (converted.length, 7.0f);
}

TEST (Interval, MapsIntoAnIntTargetRoundingTiesToEven)
{
    // For value 3 the offset is 3 / 4 * 6 = 4.5, which goes to the even 4 and gives 14.
    const core::Interval<int> source (0, 4);
    const core::Interval<int> target (10, 6);
    const std::pair<int, int> cases[] = {
        { 0, 10 }, { 1, 12 }, { 2, 13 }, { 3, 14 }, { 4, 16 }, // 1.5 -> 2, 4.5 -> 4
        { 8, 22 }, { -4, 4 },                                   // outside the source: extrapolated
    };

    for (const auto& [value, mapped] : cases)
        EXPECT_EQ (source.mapValue (value, target), mapped) << value;

    const core::Interval<int> unit (0, 2);
    EXPECT_EQ (core::Interval<int> (0, 4).mapValue (1, unit), 0); // 0.5 -> 0
    EXPECT_EQ (core::Interval<int> (0, 4).mapValue (3, unit), 2); // 1.5 -> 2
}

TEST (Interval, MapsIntoA64BitTargetRoundingHalfUp)
{
    const core::Interval<int> source (0, 10);

    struct Case { int value; core::Int64Pair target; juce::int64 mapped; };

    // Half up means towards positive infinity, so the tie -4.5 gives -4 just as 0.5 gives 1.
    const Case cases[] = {
        { 5, { 0, 1 }, 1 },                                 // 0.5 rounds up
        { 3, { 0, -9 }, -3 },                               // -2.7 is nearer -3 than -2
        { 5, { 0, -9 }, -4 },                               // -4.5 rounds up to -4
        { 5, { juce::int64 (1) << 40, 1000 }, (juce::int64 (1) << 40) + 500 }, // exact far beyond 2^24
    };

    for (const auto& c : cases)
        EXPECT_EQ (source.mapValue (c.value, c.target), c.mapped) << c.value << " into " << c.target.start;
}

TEST (Interval, MapsIntoFloatingPointTargets)
{
    const core::DoubleRange unit (0.0, 1.0);
    // The second number is a length, not an end: 10 + 0.5 * 20 is 20.
    EXPECT_DOUBLE_EQ (unit.mapValue (0.5, core::DoubleRange (10.0, 20.0)), 20.0);
    // A negative length runs downwards from the start: 10 + 0.25 * -4 is 9.
    EXPECT_DOUBLE_EQ (unit.mapValue (0.25, core::DoubleRange (10.0, -4.0)), 9.0);
    EXPECT_FLOAT_EQ (core::Interval<int> (100, 50).mapValue (110, core::Interval<float> (0.0f, 1.0f)), 0.2f);
}

TEST (Interval, DegenerateMappingsStayDefined)
{
    // An empty source has no fraction to take: everything lands on the target's start.
    EXPECT_EQ (core::Interval<int> (5, 0).mapValue (5, core::Interval<int> (7, 10)), 7);
    // A value away from the empty source's start lands there too, so the length 0 cannot simply be
    // divided by.
    EXPECT_EQ (core::Interval<int> (5, 0).mapValue (9, core::Int64Pair (-7, 10)), -7);
    EXPECT_DOUBLE_EQ (core::DoubleRange (1.0, 0.0).mapValue (2.0, core::DoubleRange (3.0, 1.0)), 3.0);

    // A fraction far outside the source saturates an integer target instead of overflowing it.
    const core::DoubleRange tiny (0.0, 1.0e-30);
    // The fraction is 1e30 and the offset 1e31, beyond both integer types; converting it unclamped
    // would be undefined behaviour in C++.
    EXPECT_EQ (tiny.mapValue (1.0, core::Interval<int> (0, 10)), INT_MAX);
    EXPECT_EQ (tiny.mapValue (1.0, core::Interval<int> (0, -10)), INT_MIN);
    EXPECT_EQ (tiny.mapValue (1.0, core::Int64Pair (0, 10)), std::numeric_limits<juce::int64>::max());
}
