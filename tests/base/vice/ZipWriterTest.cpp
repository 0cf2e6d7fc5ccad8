/*
 * Tests vice::ZipWriter by writing archives from small files in a temporary folder and checking
 * them with the unzip tool, which must be installed, and in one test with vice::ZipReader too.
 * Adding a file only registers it: the data is read and the archive written on close, or when the
 * writer goes out of scope. Several tests therefore put the writer in an inner block, so that the
 * archive is complete before it is inspected.
 */
#include "base/vice/ZipWriter.h"

#include "base/vice/ZipReader.h"
#include "tests/base/vice/ZipTestSupport.h"

#include <gmock/gmock.h>

namespace zip_writer_test
{

using zip_test_support::listTree;
using zip_test_support::run;

class ZipWriterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (root.createDirectory());
    }

    void TearDown() override
    {
        root.deleteRecursively();
    }

    // Creates missing parent folders and overwrites an existing file, then returns it so that the
    // call can be nested in an add. The source file must stay in place until the writer has
    // closed.
    juce::File write (const juce::String& relativePath, const juce::String& text)
    {
        const auto file = root.getChildFile (relativePath);
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    juce::File root { juce::File::createTempFile ("zipwriter") };
    // Only a path at first; no archive exists until a writer creates one.
    juce::File archive { root.getChildFile ("out.zip") };
};

TEST_F (ZipWriterTest, WritesAnArchiveThatUnzipAcceptsAndThatReadsBack)
{
    {
        vice::ZipWriter writer (archive.getFullPathName(), "unused", {});
        // The entry name is the given folder plus the file's own name, so "src/pack.json" becomes
        // "pack/pack.json". The last argument asks for compression.
        EXPECT_TRUE (writer.addFileInFolder (write ("src/pack.json", juce::String::repeatedString ("{}", 500)), "pack", true));
        // This content would shrink well too, so finding it stored below shows that the flag was
        // followed.
        EXPECT_TRUE (writer.addFileInFolder (write ("src/loop.wav", juce::String::repeatedString ("w", 500)), "pack", false));
        // Without a folder the entry lands at the top level as "top.txt"; its "src" parent is
        // dropped.
        EXPECT_TRUE (writer.addFile (write ("src/top.txt", "top"), true));
        EXPECT_TRUE (writer.close());
        // Once closed, the writer has nothing left to write, and a second close reports that as a
        // failure.
        EXPECT_FALSE (writer.close());
    }

    const auto test = run ({ "unzip", "-t", archive.getFullPathName() });
    EXPECT_EQ (test.exitCode, 0) << test.output;
    EXPECT_THAT (test.output.toStdString(), testing::HasSubstr ("No errors detected"));

    // The json file is compressed, the media file stored.
    const auto listing = run ({ "unzip", "-v", archive.getFullPathName() }).output;
    EXPECT_THAT (listing.toStdString(), testing::ContainsRegex ("Defl:.*pack/pack.json"));
    EXPECT_THAT (listing.toStdString(), testing::ContainsRegex ("Stored.*pack/loop.wav"));

    // This folder doesn't exist yet; the reader has to create it while extracting.
    const auto destination = root.getChildFile ("back");
    vice::ZipReader reader (archive.getFullPathName(), {});
    reader.setDestinationFolder (destination);
    juce::File extracted;

    while (reader.extractNextEntry (extracted)) {}

    EXPECT_EQ (listTree (destination), "pack|pack/loop.wav|pack/pack.json|top.txt");
    EXPECT_EQ (destination.getChildFile ("pack/pack.json").loadFileAsString(), juce::String::repeatedString ("{}", 500));
}

TEST_F (ZipWriterTest, TheSameEntryNameAddedTwiceKeepsTheSecondFile)
{
    {
        vice::ZipWriter writer (archive.getFullPathName(), {}, {});
        // Two different source files map to the same entry name, "pack/a.txt". The second add must
        // succeed and replace the first.
        EXPECT_TRUE (writer.addFileInFolder (write ("one/a.txt", "first"), "pack", true));
        EXPECT_TRUE (writer.addFileInFolder (write ("two/a.txt", "second"), "pack", true));
    }

    EXPECT_EQ (run ({ "unzip", "-p", archive.getFullPathName(), "pack/a.txt" }).output, "second");
    // "-Z1" prints one entry name per line, so the exact match proves that no duplicate entry
    // remains.
    EXPECT_THAT (run ({ "unzip", "-Z1", archive.getFullPathName() }).output.toStdString(), testing::StrEq ("pack/a.txt\n"));
}

TEST_F (ZipWriterTest, AddingAnExistingArchiveKeepsItsEntries)
{
    {
        vice::ZipWriter writer (archive.getFullPathName(), {}, {});
        EXPECT_TRUE (writer.addFile (write ("a.txt", "a"), true));
    }
    {
        // A second writer on the same path opens the finished archive and adds to it instead of
        // starting afresh.
        vice::ZipWriter writer (archive.getFullPathName(), {}, {});
        EXPECT_TRUE (writer.addFile (write ("b.txt", "b"), true));
    }

    EXPECT_EQ (run ({ "unzip", "-Z1", archive.getFullPathName() }).output, "a.txt\nb.txt\n");
}

TEST_F (ZipWriterTest, FilesThatCannotBeAddedAreReported)
{
    vice::ZipWriter writer (archive.getFullPathName(), {}, {});
    ASSERT_TRUE (root.getChildFile ("folder").createDirectory());

    // A missing file and a folder are both refused at the add itself, without waiting for close.
    EXPECT_FALSE (writer.addFile (root.getChildFile ("missing.txt"), true));
    EXPECT_FALSE (writer.addFileInFolder (root.getChildFile ("missing.txt"), "pack", true));
    EXPECT_FALSE (writer.addFile (root.getChildFile ("folder"), true));
}

TEST_F (ZipWriterTest, AFileThatVanishesBeforeCloseFailsTheArchive)
{
    // The files are read only when the archive is written.
    const auto vanishing = write ("gone.txt", "gone");
    vice::ZipWriter writer (archive.getFullPathName(), {}, {});
    EXPECT_TRUE (writer.addFile (write ("kept.txt", "kept"), true));
    EXPECT_TRUE (writer.addFile (vanishing, true));
    // The deletion has to fall between the add, which still succeeds, and the close, which needs
    // the content.
    ASSERT_TRUE (vanishing.deleteFile());

    EXPECT_FALSE (writer.close());
    // One unreadable file fails the whole archive: nothing is left at its path, although
    // "kept.txt" could have been written.
    EXPECT_FALSE (archive.exists());
}

TEST_F (ZipWriterTest, AnArchivePathThatHoldsNoArchiveRefusesEverything)
{
    // The path holds an ordinary text file. The writer must refuse to add or close, and must leave
    // that file's content as it was.
    ASSERT_TRUE (archive.replaceWithText ("not a zip"));
    vice::ZipWriter writer (archive.getFullPathName(), {}, {});

    EXPECT_FALSE (writer.addFile (write ("a.txt", "a"), true));
    EXPECT_FALSE (writer.close());
    EXPECT_EQ (archive.loadFileAsString(), "not a zip");
}

} // namespace zip_writer_test
