/*
 * Checks the feature flags, which can be reached both as members and by name. isEnabled answers
 * for a name, and findFlag returns a pointer through which the flag can be changed. The tests
 * compare the product's global table with a default-constructed one and make sure that copies
 * share nothing.
 */
#include "services/features/Features.h"

#include <gtest/gtest.h>

namespace features_test
{

using program::Features;

TEST (Features, ThisProductsTable)
{
    const auto& product = Features::getGlobal();

    const std::pair<const char*, bool> expected[] = {
        { "PluginSupport", false }, { "ToolDock", true }, { "ContextualInfos", false }, { "MixableRanges", false },
        { "Sampler", true }, { "Smartlist", true }, { "PrepareRepository", true }, { "AutoplayRoot", true },
        { "Recording", true }, { "MusicNodeChilds", true }, { "LightSettings", false },
        { "BigCollectionHeader", false }, { "PersistentAutoplay", false }, { "SamplersSupport", false },
        { "PermitHiddenDeckProcessing", false }, { "Autoplay", true }, { "MixPeaks", false },
        { "SoundCloudStreaming", true }, { "MarlowfenSpec", true }, { "Calderwave", true },
        { "AudioPluginSpec", false }, { "EmbedAudioPlugin", false }, { "Drumming", false }, { "SpeedFactor", true },
        { "VideoScreenSharing", true }, { "MarlowfenAudioFx", false },
    };

    for (const auto& [name, enabled] : expected)
        EXPECT_EQ (product.isEnabled (name), enabled) << name;

    // Members and names must agree: these two give the same answers as "Calderwave" and
    // "MarlowfenAudioFx" in the list above.
    EXPECT_TRUE (product.calderwave);
    EXPECT_FALSE (product.marlowfenAudioFx);
}

TEST (Features, DefaultsDifferFromThisProductOnlyWhereItSaysSo)
{
    // All four flags checked here have the opposite value in the product's table, so a default
    // object that picked up the product's settings would fail on each.
    const Features defaults;
    EXPECT_FALSE (defaults.isEnabled ("Calderwave"));
    EXPECT_TRUE (defaults.isEnabled ("MarlowfenAudioFx"));
    EXPECT_FALSE (defaults.isEnabled ("SpeedFactor"));
    EXPECT_TRUE (defaults.isEnabled ("EmbedAudioPlugin"));
}

TEST (Features, UnknownNamesAreOff)
{
    const auto& product = Features::getGlobal();

    // Names match exactly: case, surrounding spaces and a trailing newline all count, and a name
    // without a match is off, not an error.
    for (const char* name : { "", "calderwave", "CALDERWAVE", "Calderwave ", " Calderwave", "Calderwave\n", "Nope" })
        EXPECT_FALSE (product.isEnabled (name)) << name;

    EXPECT_FALSE (product.isEnabled (juce::String::fromUTF8 ("Calderwav\xc3\xa9")));
}

TEST (Features, ACopyAnswersAlikeAndChangesAlone)
{
    Features original;
    original.drumming = true;

    // A copy that kept pointers into the source object would change it too. The changes below go
    // through both findFlag and a member to catch this.
    Features copy (original);
    EXPECT_TRUE (copy.isEnabled ("Drumming"));

    *copy.findFlag ("Drumming") = false;
    copy.toolDock = false;
    EXPECT_FALSE (copy.isEnabled ("Drumming"));
    EXPECT_FALSE (copy.isEnabled ("ToolDock"));
    EXPECT_TRUE (original.isEnabled ("Drumming"));
    EXPECT_TRUE (original.isEnabled ("ToolDock"));

    Features assigned;
    assigned = copy;
    // ToolDock is on by default, so false here can only have come from the assignment.
    EXPECT_FALSE (assigned.isEnabled ("ToolDock"));
    // An unknown name gives a null pointer, so callers must check it before writing through it.
    EXPECT_EQ (Features().findFlag ("Nope"), nullptr);
}

} // namespace features_test
