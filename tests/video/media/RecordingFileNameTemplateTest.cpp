/*
 * Checks how a recording's file name is built from a pattern, the take's time and the caller's
 * variables, and where the resulting file may lie. The fixture holds one template object over a
 * temporary folder and a fixed time. Settings made on that object last for the rest of a test, so
 * the order of the calls matters.
 */
#include "video/media/RecordingFileNameTemplate.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace video_test
{
namespace recording_name_test
{

using video::RecordingFileNameTemplate;

struct RecordingNameTest : testing::Test
{
    ~RecordingNameTest() override { folder.deleteRecursively(); }

    // Passes false for the last argument, so a name already taken in the folder would come back
    // numbered. The pattern stays set afterwards.
    juce::String name (const juce::String& pattern, const juce::StringPairArray& variables = {})
    {
        names.setPattern (pattern);
        return names.makeFile (sunday, variables, false).getFileName();
    }

    // Declared before names, which takes its path while being constructed.
    juce::File folder = test_support::createUniqueTempFolder ("recording-names-");
    RecordingFileNameTemplate names { folder.getFullPathName(), "%Y %m %D - " };
    // juce::Time counts months from 0, so the 2 stands for March.
    juce::Time sunday { 2017, 2, 5, 21, 7, 9, 0, true }; // 5 March 2017, 21:07:09 local time
};

TEST_F (RecordingNameTest, PlaceholdersExpandCaseSensitivelyBeforePercentsAreReduced)
{
    names.setExtension ("mp4");
    names.setSuffix (" Video");
    EXPECT_EQ ("2017 March 05 -  Video.mp4", name ("%Y %m %D - "));
    struct Case { const char* pattern; const char* expected; };
    // In %%Y the year goes in first, giving %2017; reducing the percents first would leave %Y and
    // lose the sign. Unknown placeholders such as %q stay as written.
    for (const auto& c : { Case { "%y-%M-%d %H.%h.%i.%s", "17-03-Sunday 21.09.07.09" }, Case { "%%Y", "%2017" },
                           Case { "%{YEAR} %{year}", "%{YEAR} 2017" }, Case { "%{monthnum}%{daynum}", "0305" },
                           Case { "100%% %q", "100% %q" } })
        EXPECT_EQ (juce::String (c.expected) + " Video.mp4", name (c.pattern)) << c.pattern;
    // The dot is optional in the extension and is not doubled.
    names.setExtension (".mp4");
    EXPECT_EQ ("2017 Video.mp4", name ("%Y"));
}

TEST_F (RecordingNameTest, VariablesFillTheirPlaceholdersAndEmptyOnesSayUnknown)
{
    juce::StringPairArray variables;
    variables.set ("artist", "");
    variables.set ("set", "Late");
    // A placeholder spelt in capitals puts its value in capitals: %{SET} turns Late into LATE.
    // With no extension set, the name ends in .tmp.
    EXPECT_EQ ("Unknown artist - Late LATE.tmp", name ("%{artist} - %{set} %{SET}", variables));
    EXPECT_TRUE (RecordingFileNameTemplate::checkVariableNames ({ "artist", "set" }));
    EXPECT_FALSE (RecordingFileNameTemplate::checkVariableNames ({ "artist", "Artist" }));
    EXPECT_FALSE (RecordingFileNameTemplate::checkVariableNames ({ "Minute" }));
    EXPECT_EQ ("shortyear", RecordingFileNameTemplate::getPlaceholderList()["y"]);
}

TEST_F (RecordingNameTest, NamesStayInTheFolderAndNeverOverwrite)
{
    juce::StringPairArray variables;
    // Slashes arrive both through the variable's value and in the pattern, so cleaning only one of
    // them would not keep the file in its folder.
    variables.set ("set", "../../etc/passwd");
    const auto file = [&] {
        names.setPattern ("%{set} a/b:c*?");
        return names.makeFile (sunday, variables, false);
    }();
    EXPECT_EQ (folder, file.getParentDirectory());
    EXPECT_FALSE (file.getFileName().contains ("/"));

    names.setPattern ("take");
    const auto first = names.makeFile (sunday, {}, false);
    // The number depends on what is on disk, so the file must exist before the name is asked for
    // again.
    ASSERT_TRUE (first.create());
    EXPECT_EQ ("take (2).tmp", names.makeFile (sunday, {}, false).getFileName());
    // With true, the existing file's own name is returned.
    EXPECT_EQ (first, names.makeFile (sunday, {}, true));

    // A folder that is not an absolute path gives an empty File.
    RecordingFileNameTemplate noFolder ("relative/folder", "%Y");
    EXPECT_EQ (juce::File(), noFolder.makeFile (sunday, {}, false));
}

} // namespace recording_name_test
} // namespace video_test
