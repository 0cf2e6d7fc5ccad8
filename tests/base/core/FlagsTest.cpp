/*
 * Checks core::Flags, an int used as a set of bits, mostly through small tables of masks and
 * expected results.
 */
#include "base/core/Flags.h"

#include <gtest/gtest.h>

#include <climits>

TEST (Flags, ClearReportsWhetherEveryBitOfTheMaskWasSet)
{
    struct Case { int before; int mask; bool result; int after; };

    // In the first row bit 2 is set but bit 0 is not, so clear returns false and still clears bit
    // 2.
    const Case cases[] = {
        { 0b100, 0b101, false, 0 },
        { 0b111, 0b101, true, 0b010 },
        { 0b010, 0, true, 0b010 },      // an empty mask is always fully set
        { -1, INT_MIN, true, INT_MAX }, // the sign bit is a bit like any other
        { 0, -1, false, 0 },
    };

    for (const auto& c : cases)
    {
        // Built afresh for each case, because clear changes the value it reports on.
        core::Flags flags (c.before);
        EXPECT_EQ (flags.clear (c.mask), c.result) << c.before << " clear " << c.mask;
        EXPECT_EQ (flags.get(), c.after) << c.before << " clear " << c.mask;
    }
}

TEST (Flags, TestAnyAndTestAll)
{
    struct Case { int mask; bool any; bool all; };

    const Case cases[] = {
        { 0b0010, true, true },
        { 0b0011, true, false },
        { 0b1000, false, false },
        { 0, false, true },
    };

    // Against 0b0110, the mask 0b0011 shares bit 1 but lacks bit 0, so any holds and all fails;
    // the empty mask gives the opposite pair.
    const core::Flags flags (0b0110);

    for (const auto& c : cases)
    {
        EXPECT_EQ (flags.testAny (c.mask), c.any) << c.mask;
        EXPECT_EQ (flags.testAll (c.mask), c.all) << c.mask;
    }
}

TEST (Flags, CountBitsReadsTheValueAsUnsigned)
{
    const std::pair<int, int> cases[] = { { 0, 0 }, { -1, 32 }, { INT_MIN, 1 }, { 0b1011, 3 } };

    for (const auto& [value, bits] : cases)
        EXPECT_EQ (core::Flags (value).countBits(), bits) << value;
}

TEST (Flags, SetAssignAndCompare)
{
    core::Flags flags;
    EXPECT_EQ (flags.get(), 0);

    flags.set (0b0101);
    // set keeps the bits already there, 0b0101 | 0b0011 being 0b0111, whereas the assignment below
    // replaces the whole value.
    flags.set (0b0011);
    EXPECT_EQ (flags, 0b0111);
    EXPECT_EQ (flags, core::Flags (0b0111));
    EXPECT_NE (flags, 0b0110);
    EXPECT_NE (flags, core::Flags (0b0110));

    flags = 0b1000;
    EXPECT_EQ (flags.get(), 0b1000);
}
