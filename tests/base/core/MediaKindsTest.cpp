/*
 * Checks how core::MediaKinds sorts file names into kinds by extension, and which of those files
 * go to FFmpeg. The first test fixes single names, the second walks the extension lists themselves
 * and compares them with the wildcards and with ofName, so the three views cannot drift apart. The
 * last test covers the choice of decoder.
 */
#include "base/core/MediaKinds.h"

#include <gtest/gtest.h>

namespace media_kinds_test
{

using core::MediaKind;
using core::MediaKinds;

// Names as the browser, a drop or a hand-edited pack hand them over.
TEST (MediaKinds, ANameIsJudgedByTheExtensionAfterItsLastDotInAnyCase)
{
    // The none rows hold the edges: a dot in a folder name, no dot, nothing after the dot, and a
    // non-ASCII extension. That last literal is split because a hex escape takes in every hex
    // digit after it and would swallow the 4.
    const struct
    {
        const char* name;
        MediaKind kind;
    } cases[] = {
        { "/clips/loop.MP4", MediaKind::video },      { "/clips/loop.ts", MediaKind::video },
        { "/clips/loop.m2ts", MediaKind::video },     { "/clips/loop.3gp", MediaKind::video },
        { "/clips/loop.ogv", MediaKind::video },      { "/clips/a.b.webm", MediaKind::video },
        { "/sounds/hit.Opus", MediaKind::sound },     { "/sounds/hit.ac3", MediaKind::sound },
        { "/sounds/hit.wma", MediaKind::sound },      { "/pictures/p.webp", MediaKind::picture },
        { "/pictures/p.TIFF", MediaKind::picture },   { "/pictures/p.apng", MediaKind::picture },
        { "/pictures/p.gif", MediaKind::picture },    { "/shaders/s.glsl", MediaKind::generator },
        { "/shaders/s.FS", MediaKind::generator },    { "/shaders/s.vs", MediaKind::none },
        { "/songs/s.mid", MediaKind::sequence },      { "/a/hosts", MediaKind::none },
        { "/a.mp4/readme", MediaKind::none },         { "mp4", MediaKind::none },
        { "/a/b.", MediaKind::none },                 { "/a/b.mp4.txt", MediaKind::none },
        { "/a/b.m\xc3\xa4" "4", MediaKind::none },       { "", MediaKind::none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (MediaKinds::ofName (c.name), c.kind);

        // The bare "mp4" and the empty name are no absolute paths, which juce::File expects, so
        // they are checked through ofName alone.
        if (juce::File::isAbsolutePath (juce::String::fromUTF8 (c.name)))
            EXPECT_EQ (MediaKinds::ofFile (juce::File (juce::String::fromUTF8 (c.name))), c.kind);
    }
}

TEST (MediaKinds, EveryExtensionHasOneKindAndTheWildcardsListThemAll)
{
    juce::StringArray seen;

    for (const auto kind : { MediaKind::sound, MediaKind::video, MediaKind::picture, MediaKind::generator, MediaKind::sequence })
    {
        const auto extensions = MediaKinds::extensionsOf (kind);
        // Without this an empty list would pass, since the loop below would have nothing to check.
        EXPECT_FALSE (extensions.isEmpty());
        const auto wildcards = juce::StringArray::fromTokens (MediaKinds::wildcardsOf (kind), ";", "");

        for (const auto& extension : extensions)
        {
            // seen is shared by all the kinds, so an extension listed twice fails, be it within
            // one kind or under two.
            EXPECT_FALSE (seen.contains (extension)) << extension;
            seen.add (extension);
            EXPECT_TRUE (wildcards.contains ("*." + extension)) << extension;
            // Leads from the list back to the kind, in upper case so that a comparison sensitive
            // to case fails.
            EXPECT_EQ (MediaKinds::ofName ("/x/y." + extension.toUpperCase().toStdString()), kind);
        }
    }
}

// The sound of WAV, AIFF, FLAC and MP3 has readers of its own; every other sound or video is FFmpeg's.
TEST (MediaKinds, OnlySoundAndVideoWithoutAReaderOfTheirOwnGoToFfmpeg)
{
    for (const auto* name : { "/a/b.mp4", "/a/b.opus", "/a/b.ts", "/a/b.WMA", "/a/b.ogv" })
        EXPECT_TRUE (MediaKinds::isDecodedByFfmpeg (juce::File (name))) << name;

    for (const auto* name : { "/a/b.wav", "/a/b.mp3", "/a/b.flac", "/a/b.aiff", "/a/b.png", "/a/b.glsl", "/a/b.txt" })
        EXPECT_FALSE (MediaKinds::isDecodedByFfmpeg (juce::File (name))) << name;
}

} // namespace media_kinds_test
