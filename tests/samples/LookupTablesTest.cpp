// The fixed vocabularies' helpers: keys, older FX names and pack size suffixes.
#include "samples/LookupTables.h"
#include "samples/SamplePack.h"
#include "samples/SamplePackColumn.h"
#include "samples/SamplePad.h"

#include <gtest/gtest.h>

TEST (LookupTables, KeyNamesAndIndexes)
{
    // The numbers fit twelve major keys followed by twelve minor ones: F# is six semitones above
    // C, so "F#m" is 12 + 6 = 18 and "Bm" is 23. Indexes on either side of 0 to 23 give "-".
    EXPECT_EQ (samples::SampleKey::getKeyName (0), "C");
    EXPECT_EQ (samples::SampleKey::getKeyName (23), "Bm");
    EXPECT_EQ (samples::SampleKey::getKeyName (24), "-");
    EXPECT_EQ (samples::SampleKey::getKeyName (-1), "-");
    EXPECT_EQ (samples::SampleKey::getKeyIndex ("F#m"), 18);
    // Key names match by exact case; a name that isn't found gives -1.
    EXPECT_EQ (samples::SampleKey::getKeyIndex ("c"), -1);
}

TEST (LookupTables, OlderEffectNames)
{
    const struct
    {
        const char* older;
        // Three older names share one current name, so the two mappings are no inverses of each
        // other.
        const char* current;
    } toCurrent[] = { { "Reverb", "Infinite Delay" }, { "Filter", "Infinite Delay" }, { "Ping Pong Delay", "Infinite Delay" },
                      { "Flanger", "Flangus" }, { "Whoosh", "Bliss" }, { "", "Delay" }, { "Unknown FX", "" }, { "Bliss", "Bliss" } };
    for (const auto& c : toCurrent)
        EXPECT_EQ (samples::Effect::mapLegacyEffectName (c.older), c.current) << c.older;

    const struct
    {
        const char* current;
        const char* older;
    } toOlder[] = { { "Low Phaser", "Delay" }, { "Bliss", "Whoosh" }, { "Flangus", "Flanger" }, { "BLISS", "Delay" }, { "", "Delay" } };
    // The lookup is case-sensitive: "BLISS" misses "Bliss" and falls back to "Delay".
    for (const auto& c : toOlder)
        EXPECT_EQ (samples::Effect::toLegacyEffectName (c.current), c.older) << c.current;
}

TEST (LookupTables, PackSizeSuffixes)
{
    const struct
    {
        const char* name;
        // A size counts as a suffix up to 10x10 and not with a 0 or 11 in it. Removal also reaches
        // a size in the middle of the name.
        const char* base;
    } cases[] = { { "Kit 8x8", "Kit" }, { "Kit 10x10", "Kit" }, { "Kit 11x8", "Kit 11x8" }, { "Kit 0x8", "Kit 0x8" },
                  { "Kit 2x2 more 2x2", "Kit more" }, { "Kit", "Kit" }, { "", "" } };
    for (const auto& c : cases)
        EXPECT_EQ (samples::SamplePack::removeSizeSuffix (c.name), c.base) << c.name;
}

TEST (LookupTables, DefaultColumnColoursAndQuantizeSteps)
{
    // Columns past 9 and negative ones get colour 0.
    const std::pair<int, int> colours[] = { { 0, 9 }, { 9, 7 }, { 10, 0 }, { -1, 0 }, { -2, 0 } };
    for (const auto& [column, colour] : colours)
        EXPECT_EQ (samples::SamplePackColumn::getDefaultColorId (column), colour) << column;

    EXPECT_EQ (samples::SamplePad::quantizeValueForIndex (0), -1.0f);
    EXPECT_EQ (samples::SamplePad::quantizeValueForIndex (9), 16.0f);
    // An index far past the last step gives the same value as index 9.
    EXPECT_EQ (samples::SamplePad::quantizeValueForIndex (42), 16.0f);
}
