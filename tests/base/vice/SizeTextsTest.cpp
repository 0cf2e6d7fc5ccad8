/*
 * Checks vice::describeSizeInBytes, which turns a byte count into translated text, and
 * vice::splitSizeInBytes, which gives a whole number and a unit index. Both use steps of 1024 up
 * to GB, but the text rounds to one decimal where the split cuts off.
 */
#include "base/vice/SizeTexts.h"

#include <gmock/gmock.h>

namespace size_texts_test
{

constexpr juce::int64 kilo = 1024, mega = kilo * kilo, giga = mega * kilo;

TEST (SizeTexts, DescribesByteCounts)
{
    // The unit is chosen before rounding, so one byte below a megabyte reads 1024.0 KB. 1996 /
    // 1024 = 1.949 gives 1.9 and 1997 / 1024 = 1.950 gives 2.0. Negative counts stay in bytes
    // whatever their size.
    const struct { juce::int64 bytes; const char* text; } cases[] {
        { 0, "" },
        { 1, "1 Byte" },
        { 2, "2 Bytes" },
        { -1, "-1 Bytes" },
        { -5000, "-5000 Bytes" },
        { 1023, "1023 Bytes" },
        { 1024, "1.0 KB" },
        { 1536, "1.5 KB" },
        { 1996, "1.9 KB" },
        { 1997, "2.0 KB" },
        { mega - 1, "1024.0 KB" },
        { mega, "1.0 MB" },
        { giga - 1, "1024.0 MB" },
        { giga, "1.0 GB" },
        { giga * 3 / 2, "1.5 GB" },
        { giga * 5000, "5000.0 GB" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vice::describeSizeInBytes (c.bytes), c.text) << c.bytes;
}

TEST (SizeTexts, TranslatesUnitWords)
{
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
        "language: Test\n\"Byte\" = \"octet\"\n\"Bytes\" = \"octets\"\n\"KB\" = \"Ko\"\n", false));

    EXPECT_EQ (vice::describeSizeInBytes (1), "1 octet");
    EXPECT_EQ (vice::describeSizeInBytes (7), "7 octets");
    EXPECT_EQ (vice::describeSizeInBytes (2048), "2.0 Ko");

    // The mappings are global to the process; clearing them gives later tests the plain English
    // words again.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (SizeTexts, SplitsByteCountsIntoOneUnit)
{
    // Units run from 0 for bytes to 3 for GB. 1048575 / 1024 is just below 1024 and is cut to
    // 1023.
    const struct { juce::int64 bytes; int value; int unit; } cases[] {
        { 0, 1, 0 },
        { 1, 1, 0 },
        { 2, 2, 0 },
        { -7, -7, 0 },
        { 1023, 1023, 0 },
        { 1024, 1, 1 },
        { mega - 1, 1023, 1 },
        { mega, 1, 2 },
        { giga - 1, 1023, 2 },
        { giga * 3 + 1, 3, 3 },
    };

    for (const auto& c : cases)
    {
        // Starting at -100, a value no case expects, makes an output that was never written show
        // up as a failure.
        int value = -100, unit = -100;
        vice::splitSizeInBytes (c.bytes, value, unit);
        EXPECT_EQ (value, c.value) << c.bytes;
        EXPECT_EQ (unit, c.unit) << c.bytes;
    }
}

} // namespace size_texts_test
