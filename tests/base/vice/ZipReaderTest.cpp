/*
 * Tests vice::ZipReader on archives built for each test inside a temporary folder. Most tests pass
 * a list of entries to extractAll, which writes the archive, extracts it with a fresh reader and
 * returns the extracted paths as one string to compare; the others drive a reader directly. Since
 * a reader's own answer could hide a stray file, many tests also list the folder tree on disk
 * afterwards. Archive and destination are siblings under one root, so a file that escapes the
 * destination by one level shows up in a listing of that root.
 */
#include "base/vice/ZipReader.h"

#include "tests/base/vice/ZipTestSupport.h"

#include <gmock/gmock.h>

namespace zip_reader_test
{

using zip_test_support::Entry;
using zip_test_support::listTree;
using zip_test_support::makeArchive;

class ZipReaderTest : public testing::Test
{
protected:
    // Creating the destination also creates its parent, the root, into which the archive is then
    // written.
    void SetUp() override
    {
        ASSERT_TRUE (destination.createDirectory());
    }

    void TearDown() override
    {
        root.deleteRecursively();
    }

    /** Extracts the whole archive as callers do: until the first false. */
    std::string extractAll (const std::vector<Entry>& entries, bool flatten = false)
    {
        // This replaces any archive from an earlier call, but the destination keeps its files, so
        // a test may call extractAll repeatedly to extract over earlier results. The check is an
        // EXPECT because ASSERT macros need a function that returns void.
        EXPECT_TRUE (makeArchive (archive, entries));
        vice::ZipReader reader (archive.getFullPathName(), {});
        reader.setDestinationFolder (destination);
        reader.setFlattensPaths (flatten);
        juce::StringArray extracted;
        juce::File file;

        // An entry that resolves to the destination itself is recorded as ".". An empty result
        // therefore means that the very first entry failed.
        while (reader.extractNextEntry (file))
            extracted.add (file == destination ? "." : file.getRelativePathFrom (destination));

        return zip_test_support::joined (extracted);
    }

    // createTempFile only picks an unused name and creates nothing. The root must stay declared
    // first, as the two members below are initialised from it.
    juce::File root { juce::File::createTempFile ("zipreader") };
    juce::File archive { root.getChildFile ("in.zip") };
    juce::File destination { root.getChildFile ("out") };
};

// The expected path is checked twice: as the path the reader reports and as the place where the
// data is found on disk.
struct PlacementCase
{
    const char* entryName;
    bool flatten;
    const char* expectedPath;
};

TEST_F (ZipReaderTest, EntriesLandInsideTheDestinationFolder)
{
    const PlacementCase cases[] {
        { "pack/sub/a.wav", false, "pack/sub/a.wav" },
        { "pack/sub/a.wav", true, "a.wav" },
        { "/lead.txt", false, "lead.txt" },
        { "//x//./y.txt", false, "x/y.txt" },
        { "pack\\win.txt", false, "pack/win.txt" },
        { "~/home.txt", false, "~/home.txt" },
        { "~", false, "~" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entryName);
        // Starting each case from an empty destination keeps a file of an earlier case, such as
        // the first "pack/sub/a.wav", from satisfying a later check.
        destination.deleteRecursively();
        destination.createDirectory();

        EXPECT_EQ (extractAll ({ { c.entryName, "data" } }, c.flatten), c.expectedPath);
        // Joined by hand: getChildFile would take "~" for the home folder.
        EXPECT_EQ (juce::File (destination.getFullPathName() + "/" + c.expectedPath).loadFileAsString(), "data");
    }
}

TEST_F (ZipReaderTest, WritesFoldersAndEmptyFiles)
{
    EXPECT_EQ (extractAll ({ { "pack/", "" }, { "pack/empty.txt", "" } }),
               "pack|pack/empty.txt");
    EXPECT_TRUE (destination.getChildFile ("pack").isDirectory());
    EXPECT_TRUE (destination.getChildFile ("pack/empty.txt").existsAsFile());
    EXPECT_EQ (destination.getChildFile ("pack/empty.txt").getSize(), 0);
}

TEST_F (ZipReaderTest, HostileEntriesFailAndWriteNothingAnywhere)
{
    // Each inner list is an archive of one entry, so no failure can hide behind another.
    // "pack/../sibling.txt" would resolve to a place inside the destination and is still expected
    // to fail. Some literals are split in two because a hex escape swallows every hex digit after
    // it: without the split, the "b" or "e" that follows would become part of the escape.
    const std::vector<Entry> hostile[] {
        { { "../evil.txt", "x" } },
        { { "pack/../../evil.txt", "x" } },
        { { "..\\evil.txt", "x" } },
        { { "pack/../sibling.txt", "x" } },
        { { "link", "/etc/passwd", true } },
        { { "", "x" } },
        // Names that are no valid UTF-8 (overlong NUL, overlong "/", a surrogate) name no safe file.
        { { "a\xc0\x80" "bbbbbbbbbbbbbbbbbbbbbbbb.zip", "x" } },
        { { "..\xe0\x80\xaf" "evil.txt", "x" } },
        { { "pack/\xed\xa0\x80.wav", "x" } },
    };

    for (const auto& entries : hostile)
    {
        SCOPED_TRACE (entries.front().name);
        EXPECT_EQ (extractAll (entries), "");
        // Only the archive and the empty destination may remain. Even a leftover "pack" folder
        // from a refused entry would fail this.
        EXPECT_EQ (listTree (root), "in.zip|out");
    }
}

TEST_F (ZipReaderTest, NamesUpToTheFileSystemsLimitAreExtracted)
{
    // 255 bytes is the longest name a Linux file system takes.
    const auto longest = std::string (251, 'n') + ".wav";
    // Each path component stays within 255 bytes (the file name is 251 + 4), while the nested path
    // is 244 + 1 + 255 = 500 bytes long. The limit therefore has to apply to each component, not
    // to the whole path.
    const auto folder = std::string (244, 'f');

    EXPECT_EQ (extractAll ({ { longest, "a" }, { folder + "/" + longest, "b" } }),
               longest + "|" + folder + "/" + longest);
    EXPECT_EQ (destination.getChildFile (longest).loadFileAsString(), "a");
    // The listing is sorted, so the folder of "f"s comes first here, whereas extractAll above
    // reports archive order.
    EXPECT_EQ (listTree (destination), folder + "|" + folder + "/" + longest + "|" + longest);
}

TEST_F (ZipReaderTest, MalformedNamesAndCommentsAreShownWithReplacementCharacters)
{
    // An entry of this name is refused on extraction, yet its name must still be readable for
    // display.
    ASSERT_TRUE (makeArchive (archive, { { "a\xc0\x80" "bbbbbbbbbbbbbbbbbbbbbbbb.zip", "x" } }, "c\xc0\x80mment"));

    vice::ZipReader reader (archive.getFullPathName(), {});
    juce::String name;

    ASSERT_TRUE (reader.getCurrentEntryName (name));
    // Each malformed byte turns into its own U+FFFD (ef bf bd in UTF-8), so the two bytes c0 80
    // give two replacement characters.
    EXPECT_EQ (name.toStdString(), "a\xef\xbf\xbd\xef\xbf\xbd" "bbbbbbbbbbbbbbbbbbbbbbbb.zip");
    EXPECT_EQ (reader.getComment().toStdString(), "c\xef\xbf\xbd\xef\xbf\xbd" "mment");
}

TEST_F (ZipReaderTest, TheFirstHostileEntryEndsTheExtraction)
{
    // What was extracted before the failure stays: "a.txt" is kept. The loop in extractAll ends at
    // the first false, so "b.txt" is never asked for.
    EXPECT_EQ (extractAll ({ { "a.txt", "a" }, { "../evil.txt", "x" }, { "b.txt", "b" } }), "a.txt");
    EXPECT_FALSE (root.getChildFile ("evil.txt").exists());
    EXPECT_FALSE (destination.getChildFile ("b.txt").exists());
}

TEST_F (ZipReaderTest, ALinkAlreadyInTheDestinationIsNotFollowed)
{
    const auto outside = root.getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory());
    // The link is created at the path given as the argument and points to the outside folder.
    ASSERT_TRUE (outside.createSymbolicLink (destination.getChildFile ("link"), true));

    // First the link stands where a parent folder is needed, then it is itself the target of a
    // file entry. Both must fail, and the folder it points to must stay empty.
    EXPECT_EQ (extractAll ({ { "link/x.txt", "x" } }), "");
    EXPECT_EQ (extractAll ({ { "link", "x" } }), "");
    EXPECT_EQ (listTree (outside), "");
}

TEST_F (ZipReaderTest, ExistingFoldersKeepTheirContent)
{
    // A folder entry after the files of its folder, and entries that name the destination itself.
    ASSERT_TRUE (destination.getChildFile ("kept.txt").replaceWithText ("kept"));
    // "pack/" comes when the folder already exists, made for "a.wav"; it must succeed without
    // emptying it. "./" and "/" both resolve to the destination, hence the two dots, and
    // "kept.txt" must survive them.
    EXPECT_EQ (extractAll ({ { "pack/a.wav", "a" }, { "pack/", "" }, { "./", "" }, { "/", "" } }),
               "pack/a.wav|pack|.|.");
    EXPECT_EQ (listTree (destination), "kept.txt|pack|pack/a.wav");

    // A file entry never replaces a folder.
    EXPECT_EQ (extractAll ({ { "pack", "file over folder" } }), "");
    EXPECT_EQ (destination.getChildFile ("pack/a.wav").loadFileAsString(), "a");
}

TEST_F (ZipReaderTest, FlattenedFolderEntriesCreateNothing)
{
    // With flattening, a folder entry has no place of its own. It still counts as a success and
    // reports the destination, so the loop goes on to "a.wav" instead of stopping at "pack/".
    EXPECT_EQ (extractAll ({ { "pack/", "" }, { "pack/a.wav", "a" } }, true), ".|a.wav");
    EXPECT_EQ (listTree (destination), "a.wav");
}

TEST_F (ZipReaderTest, AnExistingFileIsReplaced)
{
    // The old text is longer than the new one, so a write that didn't truncate the file would
    // leave a visible tail.
    ASSERT_TRUE (destination.getChildFile ("a.txt").replaceWithText ("old, and longer"));
    EXPECT_EQ (extractAll ({ { "a.txt", "new" } }), "a.txt");
    EXPECT_EQ (destination.getChildFile ("a.txt").loadFileAsString(), "new");
}

/** Rewrites the uncompressed size that the local and the central header declare for the only entry. */
void declareSize (const juce::File& archive, juce::uint32 size)
{
    // ASSERT macros return only from this function. After a failure here the calling test is
    // marked failed but carries on.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (archive.loadFileAsData (bytes));
    auto* data = static_cast<juce::uint8*> (bytes.getData());

    // The 46 bytes are the fixed part of a central header, which keeps the reads and the patches
    // (up to i + 27) inside the block. Adding to i, rather than subtracting from the size, avoids
    // an unsigned wrap-around for a file shorter than that.
    for (size_t i = 0; i + 46 <= bytes.getSize(); ++i)
    {
        const auto signature = juce::ByteOrder::littleEndianInt (data + i);

        if (signature == 0x04034b50)
            std::memcpy (data + i + 22, &size, 4);
        else if (signature == 0x02014b50)
            std::memcpy (data + i + 24, &size, 4);
    }

    ASSERT_TRUE (archive.replaceWithData (bytes.getData(), bytes.getSize()));
}

TEST_F (ZipReaderTest, DeclaredSizesThatLieFailWithoutLeavingAFile)
{
    const std::string content (100000, 'z');
    // The content has 100000 bytes, so the lies are far too large, far too small, and off by one
    // either way. The largest stays below 0xffffffff, which the zip format reserves to announce a
    // 64-bit size.
    const juce::uint32 lies[] { 0xfffffff0u, 1000u, 99999u, 100001u };

    for (const auto declared : lies)
    {
        SCOPED_TRACE (declared);
        ASSERT_TRUE (makeArchive (archive, { { "big.bin", content } }));
        declareSize (archive, declared);

        vice::ZipReader reader (archive.getFullPathName(), {});
        reader.setDestinationFolder (destination);
        juce::File extracted;
        // Proves that the patched archive still opens, so the failure below comes from extracting
        // the entry and not from an unreadable archive.
        ASSERT_EQ (reader.getNumEntries(), 1);
        EXPECT_FALSE (reader.extractNextEntry (extracted));
        EXPECT_EQ (listTree (destination), "");
    }
}

TEST_F (ZipReaderTest, ExtractionStopsAtTheTotalCap)
{
    ASSERT_TRUE (makeArchive (archive, { { "a", std::string (600, 'a') }, { "b", std::string (600, 'b') } }));
    vice::ZipReader reader (archive.getFullPathName(), {});
    reader.setDestinationFolder (destination);
    // The cap applies to the sum: either entry fits alone, but after the first 600 bytes the
    // second would bring the total to 1200, over 1000.
    reader.setMaximumTotalSize (1000);
    juce::File extracted;

    EXPECT_TRUE (reader.extractNextEntry (extracted));
    EXPECT_FALSE (reader.extractNextEntry (extracted));
    EXPECT_EQ (listTree (destination), "a");
}

TEST_F (ZipReaderTest, AnUnreadableArchiveAnswersEverythingWithFailure)
{
    // The first path never exists; the second is a file that isn't an archive. Both must give the
    // same answers.
    const juce::File notAnArchive[] { root.getChildFile ("missing.zip"), root.getChildFile ("text.zip") };
    ASSERT_TRUE (notAnArchive[1].replaceWithText ("not a zip"));

    for (const auto& path : notAnArchive)
    {
        vice::ZipReader reader (path.getFullPathName(), {});
        reader.setDestinationFolder (destination);
        juce::File extracted;
        juce::String name;

        EXPECT_FALSE (reader.extractNextEntry (extracted));
        EXPECT_EQ (reader.getNumEntries(), 0);
        EXPECT_FALSE (reader.getCurrentEntryName (name));
        EXPECT_FALSE (reader.close());
    }
}

TEST_F (ZipReaderTest, ReportsEntriesNamesAndComment)
{
    ASSERT_TRUE (makeArchive (archive, { { "first", "1" }, { "gr\xc3\xbc\xc3\x9f" "e", "2" } }, "made for a test"));

    vice::ZipReader reader (archive.getFullPathName(), {});
    reader.setDestinationFolder (destination);
    juce::String name;
    juce::File extracted;

    EXPECT_EQ (reader.getNumEntries(), 2);
    ASSERT_TRUE (reader.getCurrentEntryName (name));
    EXPECT_EQ (name, "first");
    ASSERT_TRUE (reader.extractNextEntry (extracted));
    // Extracting moved the reader on, so the current entry is now the second one.
    ASSERT_TRUE (reader.getCurrentEntryName (name));
    // The expected name is wrapped in CharPointer_UTF8 because a juce::String made from a plain
    // char pointer expects ASCII.
    EXPECT_EQ (name, juce::String (juce::CharPointer_UTF8 ("gr\xc3\xbc\xc3\x9f" "e")));
    EXPECT_EQ (reader.getComment(), "made for a test");
    EXPECT_TRUE (reader.close());
    // A second close has nothing left to close and reports failure; the comment and the entry
    // count are empty from then on.
    EXPECT_FALSE (reader.close());
    EXPECT_EQ (reader.getComment(), "");
    EXPECT_EQ (reader.getNumEntries(), 0);
}

TEST_F (ZipReaderTest, EncryptedEntriesNeedThePassword)
{
    const auto file = root.getChildFile ("secret.txt");
    ASSERT_TRUE (file.replaceWithText ("secret"));
    // The archive comes from the zip command line tool, which must be installed. "-j" drops the
    // folder path, so the entry is named just "secret.txt".
    ASSERT_EQ (zip_test_support::run ({ "zip", "-j", "-P", "pw", archive.getFullPathName(), file.getFullPathName() }).exitCode, 0);

    struct Case { const char* password; bool extracts; };

    for (const auto& c : { Case { "pw", true }, Case { "", false }, Case { "wrong", false } })
    {
        SCOPED_TRACE (c.password);
        vice::ZipReader reader (archive.getFullPathName(), c.password);
        reader.setDestinationFolder (destination);
        juce::File extracted;

        // hasPassword only tells whether a password was given, not whether it fits: it is true for
        // "wrong" as well.
        EXPECT_EQ (reader.hasPassword(), juce::String (c.password).isNotEmpty());
        EXPECT_EQ (reader.extractNextEntry (extracted), c.extracts);
        EXPECT_EQ (destination.getChildFile ("secret.txt").existsAsFile(), c.extracts);
        // Removed so that the file from the matching password can't be mistaken for output of the
        // next case.
        destination.getChildFile ("secret.txt").deleteFile();
    }
}

} // namespace zip_reader_test
