/*
 * Checks how file names are made legal and unique, how folders are copied and measured, and how
 * paths are split as plain text. Name rules are tested with tables of input and expected output,
 * and the rest with real files in a temporary folder that is made for each test and deleted after
 * it. The functions that look for a unique name only choose one, so a test creates the file itself
 * before asking for the next.
 */
#include "base/vice/FileNames.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace file_names_test
{

// Two bytes in UTF-8. The explicit CharPointer_UTF8 is needed because a juce::String made from a
// plain char pointer expects ASCII.
const juce::String eAcute (juce::CharPointer_UTF8 ("\xc3\xa9"));

TEST (FileNames, LegalNames)
{
    const auto longStem = juce::String::repeatedString ("n", 300);
    const auto wideStem = juce::String::repeatedString (eAcute, 200); // 400 bytes

    // Dots and spaces go from the end of a name but not from its start. A name of which nothing is
    // left becomes the replacement alone, and a replacement that is itself illegal gives way to an
    // underscore, as in the row with a slash.
    const struct { juce::String name; juce::juce_wchar replacement; juce::String legal; } cases[] {
        { "a:b?c", '_', "a_b_c" },
        { "report. . .", '_', "report" },
        { "\"@#,;:<>*^|?\\/'", '_', "_______________" },
        { "a/b", '-', "a-b" },
        { "a/b", '/', "a_b" },
        { " lead", '_', " lead" },
        { "~", '_', "~" },
        { "", '_', "_" },
        { "..", '_', "_" },
        { ". .", '-', "-" },
        // Cut to 255 bytes, a short extension kept; a dot too far from the end is no extension.
        { longStem + ".abcd", '_', juce::String::repeatedString ("n", 250) + ".abcd" },
        { longStem + ".abcdefghijklmn", '_', juce::String::repeatedString ("n", 255) },
        { longStem, '_', juce::String::repeatedString ("n", 255) },
        // Never half a character: 125 two-byte characters and ".txt" make 254 bytes.
        { wideStem + ".txt", '_', juce::String::repeatedString (eAcute, 125) + ".txt" },
        { wideStem, '_', juce::String::repeatedString (eAcute, 127) },
    };

    for (const auto& c : cases)
    {
        const auto legal = vice::legalFileName (c.name, c.replacement);
        EXPECT_EQ (legal, c.legal) << c.name;
        // The limit counts bytes and not characters, so 200 two-byte characters are already too
        // long.
        EXPECT_LE (legal.getNumBytesAsUTF8(), 255u);
    }
}

class FileNamesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        folder.deleteRecursively();
    }

    juce::File make (const juce::String& relativePath, const juce::String& text = "x")
    {
        const auto file = folder.getChildFile (relativePath);
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function that returns a file.
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    juce::File folder { juce::File::createTempFile ("filenames") };
};

TEST_F (FileNamesTest, UniqueChildFilesCountFromOne)
{
    EXPECT_EQ (vice::uniqueChildFile (folder, "a:b.txt"), folder.getChildFile ("a_b.txt"));
    make ("a_b.txt");
    // The number goes between stem and extension, and the name is made legal before it is compared
    // with the files that exist.
    EXPECT_EQ (vice::uniqueChildFile (folder, "a:b.txt"), folder.getChildFile ("a_b-1.txt"));
    make ("a_b-1.txt");
    EXPECT_EQ (vice::uniqueChildFile (folder, "a:b.txt"), folder.getChildFile ("a_b-2.txt"));

    // A name like the home folder's stays a name inside the folder.
    EXPECT_EQ (vice::uniqueChildFile (folder, "~").getParentDirectory(), folder);
}

TEST_F (FileNamesTest, UniqueNamesStayWithinTheNameLimit)
{
    const auto longName = juce::String::repeatedString ("n", 300) + ".wav";
    const auto first = vice::uniqueChildFile (folder, longName);
    // Really creating the file also shows that the file system accepts a name of this length.
    ASSERT_TRUE (first.create());

    const auto second = vice::uniqueChildFile (folder, longName);
    // The number takes its room from the stem: 249 + 2 for "-1" + 4 for ".wav" = 255 bytes.
    EXPECT_EQ (second.getFileName(), juce::String::repeatedString ("n", 249) + "-1.wav");
    EXPECT_TRUE (second.create());
}

TEST_F (FileNamesTest, UniqueSiblingFilesCountFromZero)
{
    const auto file = folder.getChildFile ("a.txt");
    // A file that does not exist yet is returned as it is. Numbers start only once the name is
    // taken, here with an underscore and from 0.
    EXPECT_EQ (vice::uniqueSiblingFile (file), file);
    make ("a.txt");
    EXPECT_EQ (vice::uniqueSiblingFile (file), folder.getChildFile ("a_0.txt"));
    make ("a_0.txt");
    EXPECT_EQ (vice::uniqueSiblingFile (file), folder.getChildFile ("a_1.txt"));
}

TEST_F (FileNamesTest, PrepareTargetFileClearsFilesAndRefusesFolders)
{
    const auto existing = make ("old.txt");
    const auto sub = folder.getChildFile ("sub");
    ASSERT_TRUE (sub.createDirectory());

    EXPECT_EQ (vice::prepareTargetFile (folder.getChildFile ("new.txt")), folder.getChildFile ("new.txt"));
    EXPECT_EQ (vice::prepareTargetFile (existing), existing);
    // Preparing an existing file deletes it, so a caller must no longer need its contents.
    EXPECT_FALSE (existing.exists());
    // A folder in the way is refused with an empty File and left in place, so callers have to
    // check the result.
    EXPECT_EQ (vice::prepareTargetFile (sub), juce::File());
    EXPECT_TRUE (sub.isDirectory());
}

TEST_F (FileNamesTest, CopiesAndMovesMatchingEntries)
{
    make ("one/a.wav", "a1");
    make ("one/b.txt", "b1");
    make ("two/c.wav", "c2");
    make ("dest/c.wav", "old");
    // One of the sources does not exist, and it must not keep the others from being copied.
    const juce::StringArray sources { folder.getChildFile ("one").getFullPathName(),
                                      folder.getChildFile ("two").getFullPathName(),
                                      folder.getChildFile ("missing").getFullPathName() };
    const auto destination = folder.getChildFile ("dest");

    // With the last two arguments false, a file that already exists in the destination keeps its
    // contents, and the sources stay where they are. With both true, as below, it is replaced and
    // the source is gone afterwards.
    vice::copyFiles (sources, destination, juce::File::findFiles, "*.wav", false, false);
    EXPECT_EQ (destination.getChildFile ("a.wav").loadFileAsString(), "a1");
    EXPECT_EQ (destination.getChildFile ("c.wav").loadFileAsString(), "old");
    EXPECT_FALSE (destination.getChildFile ("b.txt").exists());

    vice::copyFiles (sources, destination, juce::File::findFiles, "*.wav", true, true);
    EXPECT_EQ (destination.getChildFile ("c.wav").loadFileAsString(), "c2");
    EXPECT_FALSE (folder.getChildFile ("two/c.wav").exists());
    // It does not match the pattern, so moving leaves it in its folder.
    EXPECT_TRUE (folder.getChildFile ("one/b.txt").exists());

    // The destination is created when missing.
    vice::copyFiles (sources, folder.getChildFile ("new"), juce::File::findFiles, "*", false, false);
    EXPECT_EQ (folder.getChildFile ("new/b.txt").loadFileAsString(), "b1");
}

TEST_F (FileNamesTest, NamesThatAreNoValidUtf8AreLeftOutOfCopiesAndSizes)
{
    // Such names can only be made from raw bytes; JUCE's own folder listings overflow on them.
    const auto raw = [this] (const std::string& relative, const std::string& content)
    {
        const auto path = folder.getFullPathName().toStdString() + "/" + relative;
        std::filesystem::create_directories (std::filesystem::path (path).parent_path());
        std::ofstream (path) << content;
    };

    raw ("one/ok.wav", "12345");
    // The literal is split because a hex escape takes in every hex digit that follows it, and the
    // letter b is one. The bytes c0 80 are an overlong form of zero, which UTF-8 forbids.
    raw ("one/bad\xc0\x80" "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.wav", "x");
    raw ("one/sub/fine.txt", "123");
    raw ("one/sub/\xed\xa0\x80" "surrogate.txt", "x");
    raw ("one/\xff.txt", "x");

    const auto destination = folder.getChildFile ("dest");
    vice::copyFiles ({ folder.getChildFile ("one").getFullPathName() }, destination,
                     juce::File::findFilesAndDirectories, "*", false, false);

    std::vector<std::string> copied;

    for (const auto& entry : std::filesystem::recursive_directory_iterator (destination.getFullPathName().toStdString()))
        copied.push_back (std::filesystem::relative (entry.path(), destination.getFullPathName().toStdString()).string());

    // The directory iterator promises no order, so the names are sorted before they are compared.
    std::sort (copied.begin(), copied.end());
    EXPECT_EQ (copied, (std::vector<std::string> { "ok.wav", "sub", "sub/fine.txt" }));
    // Only the two valid files count: 5 + 3 = 8 bytes. The three single-byte files with invalid
    // names are left out.
    EXPECT_EQ (vice::folderSize (folder.getChildFile ("one")), 8);
    // Clears the folder through the standard library, so that TearDown does not have to list the
    // invalid names with JUCE.
    std::filesystem::remove_all (folder.getFullPathName().toStdString());
}

TEST_F (FileNamesTest, FolderSizeCountsEachFolderOnce)
{
    make ("a", "12345");
    make ("sub/b", "123");
    // A link back up and a second way into "sub".
    ASSERT_TRUE (folder.createSymbolicLink (folder.getChildFile ("sub/loop"), true));
    ASSERT_TRUE (folder.getChildFile ("sub").createSymbolicLink (folder.getChildFile ("again"), true));
    // The files hold 5 + 3 bytes. Following the second link would count "sub" again and give 11,
    // and following the loop would lead back into the same folders.
    EXPECT_EQ (vice::folderSize (folder), 8);
}

TEST_F (FileNamesTest, FolderSizeCountsFilesInSubfolders)
{
    make ("a", "12345");
    make ("sub/b", "123");
    make ("sub/deeper/c", "1");
    EXPECT_EQ (vice::folderSize (folder), 9);
    // A folder that does not exist counts as empty and is no error.
    EXPECT_EQ (vice::folderSize (folder.getChildFile ("missing")), 0);
}

TEST (FileNames, PathTexts)
{
    const struct { const char* path; const char* name; const char* extension; const char* stem; } cases[] {
        { "a/b/c.txt", "c.txt", ".txt", "c" },
        { "c", "c", "", "c" },
        { "/x/y.tar.gz", "y.tar.gz", ".gz", "y.tar" },
        { "~/z.txt", "z.txt", ".txt", "z" },
        { "dir/", "dir", "", "dir" },
    };

    // Stem and extension together always give the name, as only the last dot separates them. A
    // slash at the end is ignored, and "~" is plain text here, not the home folder.
    for (const auto& c : cases)
    {
        EXPECT_EQ (vice::fileNameOfPath (c.path), c.name) << c.path;
        EXPECT_EQ (vice::fileExtensionOfPath (c.path), c.extension) << c.path;
        EXPECT_EQ (vice::fileStemOfPath (c.path), c.stem) << c.path;
    }

    EXPECT_EQ (vice::toForwardSlashes ("a\\b\\c/d"), "a/b/c/d");
    // The colon turns into a slash as well and one more is put in front, which is why two slashes
    // follow the drive letter.
    EXPECT_EQ (vice::toRootedSlashPath ("C:/x"), "/C//x");
    EXPECT_EQ (vice::toRootedSlashPath (""), "/");
}

} // namespace file_names_test
