/*
 * Exercises a preset registry that groups arrays of presets by an integer kind, looks them up by
 * index or name, and builds the file paths they are stored under. Main presets are referenced in
 * the caller's arrays, so marks set through the registry show up in those arrays, whereas
 * secondary presets are copied and kept apart. The file tests work in a temporary data folder that
 * they delete themselves.
 */
#include "fx/fx/FxPresets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Registers kind 2 twice and uses the name "Echo" in both of its arrays, so the tests can tell
// which array and which preset a lookup picks. The registry points into the preset arrays; it is
// declared after them and therefore destroyed first.
struct PresetsFixture : testing::Test
{
    const char sheetA[4] = { 1, 2, 3, 4 };
    fx::FxPreset delays[2], echoes[1], filters[1];
    fx::FxPresets presets;

    PresetsFixture()
    {
        delays[0].set (sheetA, 4, "Delay", 0, 0, false, 1);
        delays[1].set (sheetA, 4, "Echo", 0, 0, false, 1);
        echoes[0].set (sheetA, 4, "Echo", 1, 0, false, 2);
        filters[0].set (sheetA, 4, "Low-Pass", 1, 0, false, 1);
        presets.addPresets (2, delays, 2);
        presets.addPresets (0, filters, 1);
        presets.addPresets (2, echoes, 1);
    }
};

TEST_F (PresetsFixture, LookupsUseTheFirstArrayOfAKindAndAnswerTheInvalidPresetForAnythingMissing)
{
    EXPECT_EQ (presets.getNumPresets (2), 2);
    EXPECT_EQ (presets.getNumPresets (6), 0);
    EXPECT_EQ (&presets.getPreset (2, 1), &delays[1]);
    // One unknown kind, then indices that are one past the end, negative, and past the end of a
    // one-element array.
    for (const auto& [kind, index] : { std::pair { 6, 0 }, { 2, 2 }, { 2, -1 }, { 0, 1 } })
    {
        // Binding a reference is enough here, since missing entries are answered with an invalid
        // preset object instead of null.
        const auto& invalid = presets.getPreset (kind, index);
        EXPECT_EQ (invalid.getName(), "invalid") << kind << " " << index;
        EXPECT_EQ (invalid.size, 0);
        EXPECT_EQ (invalid.data, nullptr);
        EXPECT_EQ (invalid.available, 0);
    }
    std::vector<int> kinds { 99 };
    presets.getKinds (kinds);
    EXPECT_EQ (kinds, (std::vector<int> { 99, 0, 2 })) << "appended, ascending, each kind once";
    EXPECT_EQ (presets.getNumKinds(), 2);
    EXPECT_EQ (presets.getNumSecondaryKinds(), 0);
    EXPECT_EQ (presets.getNumSecondaryPresets (2), 0);
}

TEST_F (PresetsFixture, AvailabilityFollowsTheFirstPresetOfAnExactName)
{
    presets.markAvailable ("Echo");
    EXPECT_EQ (delays[1].available, 1);
    EXPECT_EQ (echoes[0].available, 0) << "only the first of that name";
    // Matching is case-sensitive, and a name without a match changes nothing.
    presets.markAvailable ("echo");
    presets.markAvailable ("Nothing");
    EXPECT_EQ (filters[0].available + delays[0].available, 0);

    // The result is the start of the array that holds the match, not the match itself, which is
    // delays[1].
    EXPECT_EQ (presets.unmarkAvailable ("Echo"), delays);
    EXPECT_EQ (delays[1].available, 0);
    EXPECT_EQ (presets.unmarkAvailable ("Reactor"), nullptr);
    EXPECT_TRUE (presets.hasPresetNamed ("Low-Pass"));
    EXPECT_FALSE (presets.hasPresetNamed ("Low-pass"));
}

TEST_F (PresetsFixture, SecondaryPresetsAreCopiesThatOutliveTheirSource)
{
    {
        // Both the bytes and the source preset are gone when this block ends, so the comparison
        // below holds only if the registry made its own copy of the data.
        auto bytes = std::make_unique<char[]> (3);
        std::memcpy (bytes.get(), "xyz", 3);
        fx::FxPreset source[1];
        source[0].set (bytes.get(), 3, "Owned", 0, 0, true, 1);
        presets.addSecondaryPresets (9, source, 1);
    }
    const auto& copy = presets.getSecondaryPreset (9, 0);
    ASSERT_EQ (copy.size, 3);
    EXPECT_EQ (std::memcmp (copy.data, "xyz", 3), 0);
    EXPECT_TRUE (presets.hasPresetNamed ("Owned"));
    EXPECT_EQ (presets.getNumSecondaryKinds(), 1);
    EXPECT_EQ (presets.getNumKinds(), 2) << "the main map does not see them";
}

TEST (FxPreset, NamesAreCutToTwentyFourBytesAtACharacterBoundaryAndAlwaysEnd)
{
    fx::FxPreset preset;
    // A null pointer with size 0 is accepted as empty data. The 30 characters are cut to 24 and
    // the terminator goes to index 24, so the name buffer needs at least 25 bytes.
    preset.set (nullptr, 0, juce::String::repeatedString ("a", 30), 1, 0, true, 2);
    EXPECT_EQ (preset.getName(), juce::String::repeatedString ("a", 24));
    EXPECT_EQ (preset.name[24], 0);
    // 23 ASCII bytes and then a two-byte character: the character does not fit and is left out.
    preset.set (nullptr, 0, juce::String::repeatedString ("b", 23) + juce::String::fromUTF8 ("\xc3\xa9"), 1, 0, true, 2);
    EXPECT_EQ (preset.getName(), juce::String::repeatedString ("b", 23));
    preset.clear();
    EXPECT_EQ (preset.name[0], 0);
    EXPECT_EQ (preset.hostOption1 + preset.hostOption3 + preset.available, 0);
}

TEST (FxPresetFiles, PresetFilesStayInsideTheirCategoryFolder)
{
    // Used just for its unique path, at which a folder is then created. The folder is removed
    // recursively at the end of the test, because TemporaryFile's own clean-up does not delete a
    // folder with contents.
    juce::TemporaryFile temporary;
    const auto dataFolder = temporary.getFile();
    ASSERT_TRUE (dataFolder.createDirectory().wasOk());
    const auto directory = fx::FxPresets::getPresetsDirectory (dataFolder);
    EXPECT_EQ (directory, dataFolder.getChildFile ("FxPresets"));
    EXPECT_TRUE (directory.isDirectory());

    // The layout is category folder, then name, underscore, number, category and extension.
    EXPECT_EQ (fx::FxPresets::getPresetFile (directory, "Night", 3, "Delay"), directory.getChildFile ("Delay/Night_3.Delay.fts"));
    struct Case
    {
        const char* name;
        const char* category;
    };
    const Case hostile[] = { { "../../outside", "Delay" }, { "Night", "../.." }, { "Night", "a/b" }, { "~", "~" },
                             { "/etc/passwd", "Delay" }, { "x", ".." }, { "..", "Delay" } };
    for (const auto& c : hostile)
    {
        const auto file = fx::FxPresets::getPresetFile (directory, c.name, 1, c.category);
        // An empty File means the name was refused, which is as acceptable here as a cleaned-up
        // path. The two checks after the loop pin down cases that must be refused.
        if (file != juce::File())
        {
            // A valid result lies exactly one folder below the presets directory. A separator or
            // ".." that survived in either part would change the grandparent.
            EXPECT_EQ (file.getParentDirectory().getParentDirectory(), directory) << c.name << " in " << c.category;
            EXPECT_EQ (file.getFileName().getLastCharacters (4), ".fts") << c.name;
        }
    }
    EXPECT_EQ (fx::FxPresets::getPresetFile (directory, "x", 1, ".."), juce::File()) << "nothing legal is left of the category";
    EXPECT_EQ (fx::FxPresets::getPresetFile (directory, "", 1, "Delay"), juce::File());
    dataFolder.deleteRecursively();
}

TEST (FxPresetFiles, AFolderThatCannotBeMadeFallsBackToTheDataFolder)
{
    juce::TemporaryFile temporary;
    const auto dataFolder = temporary.getFile();
    ASSERT_TRUE (dataFolder.createDirectory().wasOk());
    // An ordinary file occupying the folder's name makes creating the directory fail.
    ASSERT_TRUE (dataFolder.getChildFile ("FxPresets").replaceWithText ("a file in the way"));
    EXPECT_EQ (fx::FxPresets::getPresetsDirectory (dataFolder), dataFolder);
    dataFolder.deleteRecursively();
}

} // namespace
