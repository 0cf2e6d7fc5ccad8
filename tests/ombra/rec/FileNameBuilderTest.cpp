/*
 * Checks how a pattern of percent tokens, a time and extra name-value pairs become a recording's
 * file name. The first half looks at the expanded text alone, through a helper that makes a new
 * builder for each call so that no setting carries over. The rest builds files in a temporary
 * folder, where names must be legal, unused and short enough, and creates them to prove that the
 * file system accepts them.
 */
#include "RecordingFixtures.h"

#include "ombra/rec/FileNameBuilder.h"

#include <gtest/gtest.h>

namespace
{

juce::Time at (int year, int month, int day, int hours, int minutes)
{
    // JUCE counts months from 0, so March is passed in as 3 and becomes 2. The seconds are fixed
    // at 7, which %s shows as "07", and true asks for local time.
    return juce::Time (year, month - 1, day, hours, minutes, 7, 0, true);
}

juce::String expand (const juce::String& pattern, const juce::Time& time, const juce::StringPairArray& extra = {})
{
    rec::FileNameBuilder builder;
    builder.setPattern (pattern);
    return builder.expand (time, extra);
}

TEST (FileNameBuilder, TokensExpandFromTheLocalTime)
{
    struct Case { const char* pattern; int hours, minutes; const char* expected; };
    // %h runs on a twelve-hour clock: 0:30 gives "12" and 13:05 gives "01". A doubled percent sign
    // is used up as a pair, so "%%Y" leaves "%Y" and not a percent sign before the year.
    for (const auto& c : { Case { "%Y %m %D - ", 9, 0, "2027 March 05 - " },
                           Case { "%{year}-%{monthnum}-%{daynum} %{day}", 9, 0, "2027-03-05 Friday" },
                           Case { "%y%M", 9, 0, "2703" },
                           Case { "%h", 0, 30, "12" }, Case { "%h", 13, 5, "01" }, Case { "%H:%i:%s", 13, 5, "13:05:07" },
                           Case { "%%Y", 9, 0, "%Y" }, Case { "100%%", 9, 0, "100%" } })
        EXPECT_EQ (expand (c.pattern, at (2027, 3, 5, c.hours, c.minutes)), c.expected) << c.pattern;
}

TEST (FileNameBuilder, ExtraTokensFallBackToUnknownInEitherCase)
{
    juce::StringPairArray extra;
    // An empty value counts as missing, so the token falls back to "Unknown artist"; the
    // upper-case spelling finds the same entry and capitalises the fallback.
    extra.set ("artist", "");
    extra.set ("set", "Night");
    EXPECT_EQ (expand ("%{artist} %{ARTIST} %{set}", at (2027, 3, 5, 9, 0), extra), "Unknown artist UNKNOWN ARTIST Night");
    EXPECT_TRUE (rec::FileNameBuilder::getKnownTokens().contains ("artist"));
}

TEST (FileNameBuilder, TokenListsMayNotRepeatOrShadowDateTokens)
{
    EXPECT_TRUE (rec::FileNameBuilder::isValidTokenList ({ "artist", "venue" }));
    EXPECT_FALSE (rec::FileNameBuilder::isValidTokenList ({ "artist", "artist" }));
    EXPECT_FALSE (rec::FileNameBuilder::isValidTokenList ({ "year" }));
    // The lookup must keep upper and lower case apart: "m" and "M" name different tokens.
    EXPECT_EQ (rec::FileNameBuilder::getTokenTable()["m"], "month");
    EXPECT_EQ (rec::FileNameBuilder::getTokenTable()["M"], "monthnum");
}

TEST (FileNameBuilder, FilesAreNumberedLegalAndStayInTheFolder)
{
    recording_fixtures::TempFolder folder;
    rec::FileNameBuilder builder;
    builder.setFolder (folder.get());
    builder.setPattern ("%Y %m %D - My/Session - ");
    builder.setSuffix (" Marlowfen Recording");
    builder.setExtension ("wav");

    const auto time = at (2026, 12, 15, 20, 0);
    const auto first = builder.buildFile (time, {});
    EXPECT_EQ (first.getParentDirectory(), folder.get());
    // The slash is dropped rather than replaced. Two spaces meet before "Marlowfen" because the
    // pattern ends in one and the suffix starts with one.
    EXPECT_EQ (first.getFileName(), "2026 December 15 - MySession -  Marlowfen Recording.wav");
    builder.setExtension (".wav");
    // The extension works with or without its dot. No file exists yet, so asking twice gives the
    // same name.
    EXPECT_EQ (builder.buildFile (time, {}), first);

    // Creating the file is what takes the name; the next call then puts " (2)" before the
    // extension.
    ASSERT_TRUE (first.create());
    EXPECT_EQ (builder.buildFile (time, {}).getFileName(), "2026 December 15 - MySession -  Marlowfen Recording (2).wav");

    // Names that would climb out of the folder or name it do not.
    for (const auto* pattern : { "../../etc/passwd", "..", "/" })
    {
        // Without suffix and extension, the pattern alone decides the name, so nothing else can
        // turn ".." or "/" into an ordinary file name.
        builder.setPattern (pattern);
        builder.setSuffix ({});
        builder.setExtension ("");
        EXPECT_EQ (builder.buildFile (time, {}).getParentDirectory(), folder.get()) << pattern;
    }
}

} // namespace

namespace
{

TEST (FileNameBuilder, ValuesPutInAreNeverReadAsTokens)
{
    juce::StringPairArray extra;
    // The value looks like tokens itself. It must come out unchanged, so an inserted value is not
    // expanded again, while unknown tokens and a lone percent sign at the end stay as typed.
    extra.set ("artist", "100%s %{set} %%");
    extra.set ("set", "Night");
    EXPECT_EQ (expand ("%{artist}|%{set}|50%%s|%q|%{nothing}|%", juce::Time (2027, 2, 5, 9, 0, 7, 0, true), extra),
               "100%s %{set} %%|Night|50%s|%q|%{nothing}|%");
}

TEST (FileNameBuilder, LongNamesAreCutToWhatTheFileSystemTakes)
{
    recording_fixtures::TempFolder folder;
    rec::FileNameBuilder builder;
    builder.setFolder (folder.get());
    builder.setExtension ("wav");

    // 120 characters of three bytes make 360 bytes, too long for a name; the 200 letters with
    // date, separator and extension make 19 + 200 + 3 + 4 = 226 and fit.
    const auto threeBytes = juce::String::repeatedString (juce::String::fromUTF8 ("\xe9\x9f\xb3"), 120);
    const auto ascii = juce::String::repeatedString ("a", 200);
    for (const auto& name : { threeBytes, ascii })
    {
        builder.setPattern ("%Y %m %D - " + name + " - ");
        const auto file = builder.buildFile (juce::Time (2026, 11, 15, 20, 0, 0, 0, true), {});
        // The limit counts UTF-8 bytes, not characters, which is why the shorter-looking name is
        // the one to be cut.
        EXPECT_LE (file.getFileName().getNumBytesAsUTF8(), 255u);
        EXPECT_TRUE (file.getFileName().endsWith (".wav"));
        EXPECT_TRUE (file.create()) << file.getFileName();
        const auto second = builder.buildFile (juce::Time (2026, 11, 15, 20, 0, 0, 0, true), {});
        // The cut has to leave room for the number as well as the extension, or the second name
        // would equal the first.
        EXPECT_TRUE (second.getFileName().endsWith (" (2).wav"));
        EXPECT_TRUE (second.create()) << second.getFileName();
    }
    EXPECT_TRUE (folder.get().getChildFile ("2026 December 15 - " + ascii + " - .wav").existsAsFile()) << "nothing cut that fits";
}

} // namespace
