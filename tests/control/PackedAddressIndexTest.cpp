#include "control/PackedAddressIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace packed_address_index_test
{

using control::PackedAddressIndex;

TEST (PackedAddressIndex, EmptyFindsNothing)
{
    const PackedAddressIndex index;
    EXPECT_EQ (index.find (0), PackedAddressIndex::notFound);
    EXPECT_EQ (index.find (~std::uint64_t {}), PackedAddressIndex::notFound);
}

// The keys that stress a probing table: 0 (an invalid address packs to it), the largest, keys apart only
// in the space byte, and a later insert of a key replacing the earlier position.
TEST (PackedAddressIndex, EdgeKeysAndReplacement)
{
    PackedAddressIndex index;
    const std::uint64_t spaceA = std::uint64_t { 1 } << 56, spaceB = std::uint64_t { 2 } << 56;
    const std::pair<std::uint64_t, int> inserts[] = { { 0, 0 }, { ~std::uint64_t {}, 1 }, { spaceA | 5, 2 },
                                                      { spaceB | 5, 3 }, { spaceA | 5, 4 }, { 0, 5 } };

    for (const auto& [key, position] : inserts)
        index.insertOrAssign (key, position);

    EXPECT_EQ (index.size(), 4);
    EXPECT_EQ (index.find (0), 5);
    EXPECT_EQ (index.find (~std::uint64_t {}), 1);
    EXPECT_EQ (index.find (spaceA | 5), 4);
    EXPECT_EQ (index.find (spaceB | 5), 3);
    EXPECT_EQ (index.find (spaceA | 6), PackedAddressIndex::notFound);
}

// Many keys across several growths, checked against an ordered map: whole catalogues of packed
// addresses (consecutive command numbers per device) and random keys alike.
TEST (PackedAddressIndex, AgreesWithAMapAcrossGrowth)
{
    PackedAddressIndex index;
    std::map<std::uint64_t, int> expected;
    std::mt19937_64 random (7);

    for (int i = 0; i < 20000; ++i)
    {
        const auto key = i % 2 == 0 ? (std::uint64_t { 4 } << 56 | (std::uint64_t) (i % 70) << 24 | (std::uint64_t) (i % 300))
                                    : random();
        index.insertOrAssign (key, i);
        expected[key] = i;
    }

    EXPECT_EQ (index.size(), (int) expected.size());

    for (const auto& [key, position] : expected)
        ASSERT_EQ (index.find (key), position) << key;

    for (int i = 0; i < 1000; ++i)
    {
        const auto key = random();

        if (expected.count (key) == 0)
            ASSERT_EQ (index.find (key), PackedAddressIndex::notFound);
    }
}

} // namespace packed_address_index_test
