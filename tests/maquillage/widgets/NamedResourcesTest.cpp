/*
 * Tests the lookup of embedded files by name, first alone and then through the skin source built
 * on it. The lookup relies on a text hash, so the tests also hold that hash equal to JUCE's and
 * make sure that two names with one hash are told apart. The last test reads the embedded skin's
 * details, icons and text.
 */
#include "maquillage/scripting/SkinSourceBinaryData.h"
#include "maquillage/widgets/NamedResources.h"
#include "maquillage/widgets/TextHash.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace NamedResourcesTest
{

TEST (NamedResources, FindsEachFileByNameAndNothingElse)
{
    struct Case
    {
        juce::String name;
        bool found;
    };

    // "nBnifest.xml" has the same hash as "manifest.xml" ('m','a' against 'n','B').
    ASSERT_EQ (hashOfText ("nBnifest.xml"), hashOfText ("manifest.xml"));

    // Both names start with the same sum, 109 * 31 + 97 = 110 * 31 + 66 = 3476, and go on alike.
    // Finding one but not the other shows that the name itself is compared after the hash.
    for (const auto& c : { Case { "application.xml", true }, Case { "manifest.xml", true }, Case { "attachDebugger.svg", true },
                           Case { "reloadSkin.svg", true }, Case { "clear.svg", true }, Case { "", false },
                           Case { "unknown.png", false }, Case { "nBnifest.xml", false }, Case { "Manifest.xml", false } })
    {
        // Starting at -1 lets a failed lookup either leave the size alone or set it to 0; a found
        // file must set it above 0.
        int size = -1;
        const auto* data = getNamedResource (c.name, size);
        EXPECT_EQ (data != nullptr, c.found) << c.name;
        EXPECT_EQ (size > 0, c.found) << c.name;
    }

    int size = 0;
    const auto* manifest = getNamedResource ("manifest.xml", size);
    // The exact byte count has to follow each change to the embedded manifest.
    EXPECT_EQ (size, 119);
    EXPECT_TRUE (juce::String::fromUTF8 (manifest, size).startsWith ("<manifest>"));
}

TEST (NamedResources, HashesMatchTheToolkits)
{
    // The long text overflows both hash widths, so the wrapping must match as well.
    for (const auto* text : { "", "a", "manifest.xml", "a fairly long text that wraps the hash around several times" })
    {
        EXPECT_EQ (hashOfText (text), juce::String (text).hashCode()) << text;
        EXPECT_EQ (hashOfText64 (text), juce::String (text).hashCode64()) << text;
    }
}

TEST (NamedResources, TheEnginesSkinSourceReadsThem)
{
    SkinSourceBinaryData source;
    ASSERT_EQ (source.getNumSkins(), 1);
    EXPECT_EQ (source.getSkin (0)->name, "Maquillage");
    EXPECT_EQ (source.getSkin (0)->description, "Maquillage");
    EXPECT_EQ (source.getSkin (0)->version, "1.0");
    EXPECT_TRUE (source.isEmbedded());
    EXPECT_TRUE (source.getApplicationText().contains ("<body"));

    for (const auto* icon : { "attachDebugger.svg", "reloadSkin.svg", "clear.svg" })
        EXPECT_NE (source.getDrawable (icon), nullptr) << icon;

    EXPECT_EQ (source.getDrawable ("none.svg"), nullptr);
    EXPECT_EQ (source.getFileText ("none.xml"), "");
    // The same name gives a drawing above, but an SVG asked for as an image gives an invalid one.
    EXPECT_FALSE (source.getImage ("clear.svg", -1).isValid());
}

} // namespace NamedResourcesTest
