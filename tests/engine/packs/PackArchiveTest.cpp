#include "tests/engine/packs/PackTestSupport.h"

#include "engine/packs/PackExport.h"
#include "engine/packs/PackJson.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePackColumn.h"
#include "samples/SampleSession.h"
#include "services/notices/UserNotices.h"

#include <sys/stat.h>
#include <zip.h>

namespace pack_tests
{

using marlowfen_engine::ImportContext;
using marlowfen_engine::PackExport;

/** Archives written entry by entry, names and attributes as a hostile packer chooses them. */
struct RawArchive
{
    struct Entry
    {
        std::string name;
        std::string content;
        bool link = false;
    };

    static bool write (const juce::File& file, const std::vector<Entry>& entries)
    {
        int error = 0;
        auto* archive = zip_open (file.getFullPathName().toRawUTF8(), ZIP_CREATE | ZIP_TRUNCATE, &error);

        if (archive == nullptr)
            return false;

        for (const auto& entry : entries)
        {
            auto* source = zip_source_buffer (archive, entry.content.data(), entry.content.size(), 0);
            const auto index = zip_file_add (archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);

            if (index < 0)
            {
                zip_source_free (source);
                continue;
            }

            if (entry.link)
                zip_file_set_external_attributes (archive, (zip_uint64_t) index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
        }

        return zip_close (archive) == 0;
    }
};

struct PackArchives : PackCollectionFixture
{
    /** What a shell command given the file as $0 printed, and "exit <code>" at its end. */
    static juce::String runOn (const juce::String& command, const juce::File& file)
    {
        juce::ChildProcess shell;
        if (! shell.start (juce::StringArray { "sh", "-c", command, file.getFullPathName() },
                           juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return "not started";
        auto output = shell.readAllProcessOutput();
        shell.waitForProcessToFinish (60000);
        return output + "exit " + juce::String (shell.getExitCode());
    }

    /** A 2 x 2 pack of three generated clips (one on two pads), with two columns and artwork-free
        tracks, whose files live outside the library's folder. */
    session_tests::PackLibrary::Pack makeDrumsPack()
    {
        auto& lib = library();
        auto pack = lib.addPack ("Drums 2x2", 2, 2, 96.0);
        const auto kick = lib.addClipTrack ("kick", 0.5, 120.0, 1);
        const auto snare = lib.addClipTrack ("snare", 0.25, 120.0, 1);
        const auto loop = lib.addTrack (wav ("elsewhere/kick.wav", 2.0).getFullPathName(), 2.0, 1, 120.0, 4, "other kick");
        lib.addPad (pack.grid, kick, 0, 0, 1);
        lib.addPad (pack.grid, snare, 1, 0);
        lib.addPad (pack.grid, kick, 0, 1);
        lib.addPad (pack.grid, loop, 1, 1, 2);
        lib.addColumn (pack.session, 0, 0.8, false, 3);
        lib.addColumn (pack.session, 1, 0.5, false, 5);
        return pack;
    }

    /** The pack's rows as text that does not depend on ids or on where its files are. */
    juce::StringArray describe (const juce::String& productId)
    {
        juce::StringArray lines;
        auto& db = database();
        for (auto& pack : db.getItems (samples::SamplePack::tableName, { { "productId", productId } }))
        {
            lines.add ("pack " + pack->getValue ("name").toString() + " bpm " + pack->getValue ("bpm").toString()
                       + " quantize " + pack->getValue ("quantize").toString());
            for (auto& session : db.getSampleSessionsOfPack (pack->getId()))
            {
                lines.add ("session " + session->getValue ("columnCount").toString() + "x" + session->getValue ("rowCount").toString()
                           + " default " + session->getValue ("isDefault").toString());
                for (auto& column : db.getSamplePackColumnsOfSession (session->getId()))
                    lines.add ("column " + column->getValue ("columnNo").toString() + " level " + column->getValue ("level").toString()
                               + " colour " + column->getValue ("colorId").toString());
                for (auto& grid : db.getSampleGridsOfSession (session->getId()))
                    for (auto& pad : db.getSamplePadsOfGrid (grid->getId()))
                    {
                        auto track = db.getSampleTrack ((juce::int64) pad->getValue ("sampleTrackId"));
                        lines.add ("pad " + pad->getValue ("columnNo").toString() + "," + pad->getValue ("rowNo").toString()
                                   + " mode " + pad->getValue ("playModeId").toString() + " track "
                                   + track->getValue ("name").toString() + " " + track->getValue ("duration").toString() + "s "
                                   + track->getValue ("bpm").toString() + " bpm " + track->getValue ("beats").toString()
                                   + " beats, file " + juce::File (track->getValue ("filePath").toString()).getFileName()
                                   + (juce::File (track->getValue ("filePath").toString()).existsAsFile() ? "" : " MISSING"));
                    }
            }
        }
        lines.sort (false);
        return lines;
    }

    /** Closes this library and opens an empty one in another user content folder, named so. */
    void switchToFreshLibrary (const juce::String& name = "fresh")
    {
        collection.reset();
        packLibrary.reset();
        samples::Collection::deleteInstance();
        auto environment = samples::getEnvironment();
        environment.userContentDirectory = folder.getChildFile (name);
        samples::setEnvironment (environment);
        makeCollection();
    }
};

// A pack written into an archive and read into another library comes back row for row; its media
// now live in the new library's Samples folder.
TEST_F (PackArchives, AnExportedPackReimportsIntoAFreshLibraryWithTheSameRows)
{
    makeCollection();
    const auto pack = makeDrumsPack();
    const auto before = describe ("test.Drums 2x2");
    ASSERT_EQ (before.size(), 8) << before.joinIntoString ("\n");

    const auto archive = folder.getChildFile ("out/Drums.zvkv");
    archive.getParentDirectory().createDirectory();
    {
        auto context = collection->makeContext();
        ASSERT_TRUE (PackExport::exportPack (context, archive, pack.pack));
    }

    // No entry starts with a folder separator; descriptions are compressed, media stored as they are.
    juce::StringArray entries;
    int error = 0;
    auto* zip = zip_open (archive.getFullPathName().toRawUTF8(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE (zip, nullptr);
    for (zip_int64_t i = 0; i < zip_get_num_entries (zip, 0); ++i)
    {
        zip_stat_t status;
        ASSERT_EQ (zip_stat_index (zip, (zip_uint64_t) i, 0, &status), 0);
        const juce::String name (status.name);
        entries.add (name);
        EXPECT_FALSE (name.startsWithChar ('/')) << name;
        EXPECT_EQ (status.comp_method, name.endsWith (".json") ? ZIP_CM_DEFLATE : ZIP_CM_STORE) << name;
    }
    zip_discard (zip);
    entries.sort (false);
    EXPECT_EQ (entries, (juce::StringArray { "2x2.json", "Drums.json", "samples/kick (2).json", "samples/kick (2).wav",
                                             "samples/kick.json", "samples/kick.wav", "samples/snare.json", "samples/snare.wav" }));

    // Other zip tools read the archive whole, and every description in it is one JSON object.
    for (const auto* command : { "zipinfo \"$0\" > /dev/null", "python3 -m zipfile -t \"$0\" > /dev/null",
                                 "unzip -q -d \"$0.d\" \"$0\" && cd \"$0.d\" && jq -e -s 'all (type == \"object\")' *.json samples/*.json > /dev/null" })
    {
        const auto outcome = runOn (command, archive);
        EXPECT_TRUE (outcome.endsWith ("exit 0")) << command << ": " << outcome;
    }

    switchToFreshLibrary();
    auto context = collection->makeContext();
    EXPECT_TRUE (context.importFile (archive));
    EXPECT_NE (context.packId, -1);
    const auto after = describe ("test.Drums 2x2");
    // The size suffix leaves the name; the other kick.wav got a name of its own in the archive.
    EXPECT_EQ (after.joinIntoString ("\n"), before.joinIntoString ("\n")
                                               .replace ("pack Drums 2x2", "pack Drums")
                                               .replace ("4 beats, file kick.wav", "4 beats, file kick (2).wav"));

    // A second import of the same product replaces the session of that size, never adds a pack.
    auto again = collection->makeContext();
    EXPECT_TRUE (again.importFile (archive));
    EXPECT_EQ (describe ("test.Drums 2x2"), after);
}

// Export writes a new archive and moves it over the target: an old archive there is never updated
// in place, and a failed export leaves it as it was.
TEST_F (PackArchives, ExportReplacesTheTargetWhole)
{
    makeCollection();
    const auto pack = makeDrumsPack();
    const auto archive = folder.getChildFile ("Drums.zvkv");
    ASSERT_TRUE (RawArchive::write (archive, { { "stale.txt", "old entry" } }));

    auto context = collection->makeContext();
    ASSERT_TRUE (PackExport::exportPack (context, archive, pack.pack));
    juce::ZipFile zip (archive);
    EXPECT_EQ (zip.getEntry ("stale.txt"), nullptr);
    EXPECT_NE (zip.getEntry ("Drums.json"), nullptr);

    const auto before = archive.loadFileAsString();
    EXPECT_FALSE (PackExport::exportPack (context, archive, 999999));
    EXPECT_EQ (archive.loadFileAsString(), before);
}

// Several packs of one product in one archive: their equal-size session files never collide.
TEST_F (PackArchives, PacksOfOneProductKeepTheirOwnSessionFiles)
{
    makeCollection();
    auto& lib = library();
    const auto first = lib.addPack ("One", 2, 2);
    const auto second = lib.addPack ("Two", 2, 2);
    database().update (samples::SamplePack::tableName, { { "productId", "shared.product" } }, { { "id", first.pack } });
    database().update (samples::SamplePack::tableName, { { "productId", "shared.product" } }, { { "id", second.pack } });
    lib.addPad (first.grid, lib.addClipTrack ("a"), 0, 0);
    lib.addPad (second.grid, lib.addClipTrack ("b"), 1, 1);

    const auto archive = folder.getChildFile ("Both.zvkv");
    auto context = collection->makeContext();
    ASSERT_TRUE (PackExport::exportProduct (context, archive, "shared.product"));

    juce::ZipFile zip (archive);
    EXPECT_NE (zip.getEntry ("2x2.json"), nullptr);
    EXPECT_NE (zip.getEntry ("2x2 (2).json"), nullptr);
}

// Archives from outside, entry by entry: whatever they hold, nothing lands outside the folder the
// archive unpacks into, and what is refused stops the unpacking.
TEST_F (PackArchives, HostileArchivesNeverWriteOutsideTheirFolder)
{
    makeCollection();
    const auto samplesFolder = samples::getSamplesFolder();
    samplesFolder.createDirectory();
    const auto outside = folder.getChildFile ("outside");
    outside.createDirectory();

    // Names that are no UTF-8 are read as the old DOS code page (as zip tools do): they stay one
    // plain name inside the folder, and the entry is unpacked. Names that look like UTF-8 but are
    // not strictly so (an overlong slash) are refused.
    struct Case
    {
        const char* what;
        std::vector<RawArchive::Entry> entries;
        bool unpacked = false;
    };

    // The import takes only media that plays: a sound of one sample.
    const std::string oneSampleWav ("RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0"
                                    "data\x02\0\0\0\x10\x00", 46);

    std::vector<RawArchive::Entry> many;
    for (int i = 0; i < 10001; ++i)
        many.push_back ({ "f" + std::to_string (i) + ".txt", "x" });

    const Case cases[] = {
        { "a parent step", { { "../evil.wav", "x" } } },
        { "a parent step after a folder", { { "samples/../../evil.wav", "x" } } },
        { "backslashed parent steps", { { "..\\..\\evil.wav", "x" } } },
        { "an absolute name", { { "/tmp/evil.wav", "x" } } },
        { "a link", { { "link", "../../outside", true }, { "link/evil.wav", "x" } } },
        { "an overlong slash", { { "..\xC0\xAF" "evil.wav", "x" } } },
        { "invalid UTF-8", { { "\xFF\xFE.wav", oneSampleWav } }, true },
        { "a control character", { { "a\x01.wav", oneSampleWav } }, true },
        { "a drive", { { "C:\\evil.wav", "x" } } },
        { "an empty part", { { "samples//evil.wav", "x" } } },
        { "an empty part between backslashes", { { "samples\\\\evil.wav", "x" } } },
        { "ten thousand and one entries", many },
        { "a zip bomb", { { "bomb.wav", std::string (64 * 1024 * 1024, '\0') } } },
    };

    for (const auto& c : cases)
    {
        const auto archive = outside.getChildFile ("Hostile.zvkv");
        ASSERT_TRUE (RawArchive::write (archive, c.entries)) << c.what;
        const auto before = filesBelow (folder);

        auto context = collection->makeContext();
        EXPECT_EQ (context.importFile (archive), c.unpacked) << c.what;

        for (const auto& name : filesBelow (folder))
            if (! before.contains (name) && ! name.startsWith ("calderwave.marlowfendb"))
                EXPECT_TRUE (folder.getChildFile (name).isAChildOf (samplesFolder.getChildFile ("Hostile"))
                         || folder.getChildFile (name) == samplesFolder.getChildFile ("Hostile"))
                << c.what << ": " << name;
        EXPECT_FALSE (juce::File ("/tmp/evil.wav").exists()) << c.what;
        EXPECT_FALSE (samplesFolder.getChildFile ("Hostile/samples/evil.wav").exists()) << c.what;
        EXPECT_TRUE (samplesFolder.getChildFile ("Hostile/bomb.wav").getSize() == 0) << c.what;
        EXPECT_LT (samplesFolder.getChildFile ("Hostile").getNumberOfChildFiles (juce::File::findFiles), 10000) << c.what;
        samplesFolder.getChildFile ("Hostile").deleteRecursively (false);
    }
}

// An archive whose one entry inflates to a gigabyte is refused before a byte of it is written.
TEST_F (PackArchives, AGigabyteBombIsRefusedBeforeItIsUnpacked)
{
    makeCollection();
    samples::getSamplesFolder().createDirectory();
    const auto archive = folder.getChildFile ("Bomb.zvkv");
    // Streamed by python's zipfile, so the test never holds the gigabyte.
    const auto made = runOn ("python3 -c 'import sys, zipfile\n"
                             "with zipfile.ZipFile (sys.argv[1], \"w\", zipfile.ZIP_DEFLATED) as z:\n"
                             "    with z.open (\"bomb.wav\", \"w\", force_zip64=True) as f:\n"
                             "        block = bytes (1 << 20)\n"
                             "        for _ in range (1024): f.write (block)\n' \"$0\"",
                             archive);
    ASSERT_TRUE (made.endsWith ("exit 0")) << made;

    auto context = collection->makeContext();
    EXPECT_FALSE (context.importFile (archive));
    const auto unpacked = samples::getSamplesFolder().getChildFile ("Bomb/bomb.wav");
    EXPECT_LE (unpacked.getSize(), 0) << "nothing of the entry is written";
}

namespace pack_archive_test
{
/** The entries of a one-pad pack whose pad plays samples/kick.wav, with the bytes given for it. */
std::vector<RawArchive::Entry> onePadPack (const std::string& kick)
{
    return { { "Pack.json", R"({"name":"Unpacked","sessions":["2x2.json"]})" },
             { "2x2.json", R"({"row_number":2,"column_number":2,"grids":[{"grid_type":0,"pads":[{"col":0,"line":0,"sampleName":"kick.wav"}]}]})" },
             { "samples/kick.wav", kick } };
}

std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}
} // namespace pack_archive_test

// An import is all or nothing: an entry refused after others were unpacked leaves no pack, no
// rows and no folder behind.
TEST_F (PackArchives, AnEntryRefusedMidwayLeavesNothing)
{
    makeCollection();
    const auto kick = pack_archive_test::bytesOf (wav ("kick.wav", 0.3));
    auto entries = pack_archive_test::onePadPack (kick);
    entries.push_back ({ "samples//refused.wav", kick });
    const auto archive = folder.getChildFile ("Half.zvkv");
    ASSERT_TRUE (RawArchive::write (archive, entries));
    const auto before = filesBelow (samples::getSamplesFolder());

    auto context = collection->makeContext();
    EXPECT_FALSE (context.importFile (archive));
    EXPECT_TRUE (database().getItems (samples::SamplePack::tableName, {}).isEmpty());
    EXPECT_TRUE (database().getItems (samples::SamplePad::tableName, {}).isEmpty());
    EXPECT_EQ (filesBelow (samples::getSamplesFolder()), before);
    EXPECT_TRUE (archive.existsAsFile());
}

/** An archive imported by the program's own command while the import is held at a chosen file of
    its walk, and stopped there as a quit stops it: the collection that runs it is destroyed. */
struct StoppedArchiveImports : PackArchives
{
    enum class StopAt { unpacking, secondPicturePad, lastFileOfTheWalk, afterTheEnd };

    /** The pack "Held": a sound and three pictures on its pads, a fourth picture (on no pad) that
        the walk reaches after them all, and text files that make the unpacking take a while. */
    juce::File makeArchive (const juce::String& fileName)
    {
        const auto kick = pack_archive_test::bytesOf (wav ("kick.wav", 0.3));
        const auto png = pack_archive_test::bytesOf (picture ("still.png", 32, 18));
        std::vector<RawArchive::Entry> entries {
            { "Pack.json", R"({"name":"Held","productId":"test.held","sessions":["2x2.json"]})" },
            { "2x2.json", R"({"row_number":2,"column_number":2,"grids":[{"grid_type":0,"pads":[)"
                          R"({"col":0,"line":0,"sampleName":"kick.wav"},{"col":1,"line":0,"sampleName":"a.png"},)"
                          R"({"col":0,"line":1,"sampleName":"b.png"},{"col":1,"line":1,"sampleName":"c.png"}]}]})" },
            { "samples/kick.wav", kick }, { "samples/a.png", png }, { "samples/b.png", png }, { "samples/c.png", png },
            { "samples/zz.png", png } };
        for (int i = 0; i < 3000; ++i)
            entries.push_back ({ "docs/note" + std::to_string (i) + ".txt", "a note" });
        const auto archive = folder.getChildFile (fileName);
        EXPECT_TRUE (RawArchive::write (archive, entries));
        return archive;
    }

    /** Every pack, session, column, grid, pad and track row with all its values, and every file
        below the library's Samples folder. */
    juce::StringArray libraryState()
    {
        juce::StringArray lines;
        for (const auto* table : { &samples::SamplePack::tableName, &samples::SampleSession::tableName, &samples::SamplePackColumn::tableName,
                                   &samples::SampleGrid::tableName, &samples::SamplePad::tableName, &samples::SampleTrack::tableName })
            for (const auto& item : database().getItems (*table, {}))
            {
                auto line = *table + " " + juce::String (item->getId());
                const auto values = item->getValues();
                for (int i = 0; i < values.size(); ++i)
                    line << " " << values.getName (i).toString() << "=" << values.getValueAt (i).toString();
                lines.add (line);
            }
        for (const auto& name : filesBelow (samples::getSamplesFolder()))
            lines.add ("file " + name);
        return lines;
    }

    /** The lines only before ("- ") and only after ("+ "), one a line. */
    static juce::String changes (const juce::StringArray& before, const juce::StringArray& after)
    {
        juce::StringArray lines;
        for (const auto& line : before)
            if (! after.contains (line))
                lines.add ("- " + line);
        for (const auto& line : after)
            if (! before.contains (line))
                lines.add ("+ " + line);
        return lines.joinIntoString ("\n");
    }

    /** Holds the walk at the still frame of the frameToHold-th picture until the job is asked to
        stop. Each picture's track gets an artwork pair from its frame. */
    void holdTheWalkAt (int frameToHold)
    {
        stillFrame = [this, frameToHold] (const juce::File&) {
            if (++frames == frameToHold)
                while (! juce::ThreadPoolJob::getCurrentThreadPoolJob()->shouldExit())
                    juce::Thread::sleep (2);
            return juce::Image (juce::Image::RGB, 16, 9, true);
        };
    }

    /** True once the stop's moment has come. */
    bool stopPointReached (StopAt stop, int frameToHold)
    {
        if (stop == StopAt::unpacking)
            return samples::getSamplesFolder().getChildFile (".Held.unpacking").isDirectory();
        if (stop == StopAt::afterTheEnd)
            return ! collection->hasJobs() && ! loadedPacks.isEmpty();
        return frames.load() >= frameToHold;
    }

    std::atomic<int> frames { 0 };
};

// A stop at any point before the pack's rows are stored leaves the library as it was before the
// import began: no pack or track row of it, an earlier pack's rows as they were (also a pack the
// import would have updated), the unpacked folder gone, and no pack loaded. A stop after the end
// changes nothing.
TEST_F (StoppedArchiveImports, LeaveTheLibraryAsItWas)
{
    using StopAt = StoppedArchiveImports::StopAt;
    struct Case
    {
        const char* what;
        StopAt stop;
        /** The picture whose still frame holds the walk; 0 for none. */
        int frameToHold;
        /** Whether the pack was imported whole, under its own product, before this import. */
        bool reimport;
    };
    const Case cases[] = {
        // The walk is held at the first picture too, should the unpacking end before the stop.
        { "while unpacking", StopAt::unpacking, 1, false },
        { "at the second picture's pad", StopAt::secondPicturePad, 2, false },
        { "at the walk's last file", StopAt::lastFileOfTheWalk, 4, false },
        { "re-importing, at the second picture's pad", StopAt::secondPicturePad, 2, true },
        { "re-importing, at the walk's last file", StopAt::lastFileOfTheWalk, 4, true },
        { "after the end", StopAt::afterTheEnd, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        switchToFreshLibrary (c.what);
        stillFrame = nullptr;
        makeCollection();
        makeDrumsPack();
        const auto archive = makeArchive (juce::String ("Held.zvkv"));
        if (c.reimport)
        {
            auto first = collection->makeContext();
            ASSERT_TRUE (first.importFile (archive));
        }
        const auto before = libraryState();

        frames = 0;
        holdTheWalkAt (c.frameToHold);
        makeCollection();
        loadedPacks.clearQuick();
        {
            auto context = collection->makeContext();
            context.loadWhenDone = true;
            // A re-import names the pack's product, as the store's install and a pack's reset do.
            if (c.reimport)
                context.productId = "test.held";
            collection->launchImport (archive.getFullPathName(), context);
        }
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return stopPointReached (c.stop, c.frameToHold); }, 60000));
        collection.reset();
        ASSERT_TRUE (test_support::runPostedMessages());

        if (c.stop == StopAt::afterTheEnd)
        {
            EXPECT_EQ (database().findId (samples::SamplePack::tableName, { { "productId", "test.held" } }), loadedPacks.getFirst());
            EXPECT_TRUE (samples::getSamplesFolder().getChildFile ("Held/samples/zz.png").existsAsFile());
            EXPECT_EQ (database().getItems (samples::SampleTrack::tableName, {}).size(), 3 + 5);
            continue;
        }

        EXPECT_EQ (changes (before, libraryState()), "");
        EXPECT_TRUE (loadedPacks.isEmpty()) << "a stopped import loads its pack";
        EXPECT_TRUE (archive.existsAsFile());
    }
}

// A pack's reset reads its session files again: each replaces the session that was read from it,
// and stays for the next reset.
TEST_F (PackArchives, AResetKeepsThePacksSessionFiles)
{
    int answered = 0;
    ask = [&answered] (const marlowfen_engine::PackQuestion&, marlowfen_engine::PackQuestion::Answer answer) {
        juce::MessageManager::callAsync ([&answered, answer] { answer (1); ++answered; });
    };
    makeCollection();
    const auto kick = pack_archive_test::bytesOf (wav ("kick.wav", 0.3));
    const auto archive = folder.getChildFile ("Kept.zvkv");
    ASSERT_TRUE (RawArchive::write (archive, pack_archive_test::onePadPack (kick)));
    {
        auto context = collection->makeContext();
        ASSERT_TRUE (context.importFile (archive));
    }
    const auto sessionFile = samples::getSamplesFolder().getChildFile ("Kept/2x2.json");
    const auto pack = database().findId (samples::SamplePack::tableName, { { "name", "Unpacked" } });
    ASSERT_GE (pack, 0);

    for (int reset = 1; reset <= 2; ++reset)
    {
        SCOPED_TRACE (reset);
        collection->resetPack ((int) pack);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return answered == reset; }, 30000));
        ASSERT_TRUE (waitForJobs());
        EXPECT_TRUE (sessionFile.existsAsFile());
        const auto sessions = database().getSampleSessionsOfPack (pack);
        ASSERT_EQ (sessions.size(), 1);
        EXPECT_EQ (sessions[0]->getValue ("resetFile").toString(), sessionFile.getFullPathName());
        ASSERT_EQ (database().getSampleGridsOfSession (sessions[0]->getId()).size(), 1);
        EXPECT_EQ (database().getSamplePadsOfGrid (database().getSampleGridsOfSession (sessions[0]->getId())[0]->getId()).size(), 1);
    }
}

// An archive never writes into a folder it did not make: one named like another pack's folder
// unpacks beside it, and an archive inside a pack is one of its files, not a pack to unpack.
TEST_F (PackArchives, AnArchiveNeverWritesIntoAnotherPacksFolder)
{
    makeCollection();
    const auto victim = samples::getSamplesFolder().getChildFile ("Victim");
    ASSERT_TRUE (victim.getChildFile ("samples").createDirectory());
    ASSERT_TRUE (victim.getChildFile ("samples/kick.wav").replaceWithText ("the victim's own kick"));
    ASSERT_TRUE (victim.getChildFile ("2x2.json").replaceWithText ("the victim's own session"));

    const auto kick = pack_archive_test::bytesOf (wav ("kick.wav", 0.3));
    const auto sameName = folder.getChildFile ("Victim.zvkv");
    ASSERT_TRUE (RawArchive::write (sameName, pack_archive_test::onePadPack (kick)));
    {
        auto context = collection->makeContext();
        EXPECT_TRUE (context.importFile (sameName));
    }

    auto nesting = pack_archive_test::onePadPack (kick);
    nesting.push_back ({ "Victim.zvkv", pack_archive_test::bytesOf (sameName) });
    const auto outer = folder.getChildFile ("Outer.zvkv");
    ASSERT_TRUE (RawArchive::write (outer, nesting));
    {
        auto context = collection->makeContext();
        EXPECT_TRUE (context.importFile (outer));
    }

    EXPECT_EQ (victim.getChildFile ("samples/kick.wav").loadFileAsString(), "the victim's own kick");
    EXPECT_EQ (victim.getChildFile ("2x2.json").loadFileAsString(), "the victim's own session");
    EXPECT_EQ (filesBelow (victim), juce::StringArray ({ "2x2.json", "samples", "samples/kick.wav" }));
    EXPECT_EQ (database().getItems (samples::SamplePack::tableName, {}).size(), 2);
    for (const auto& pad : database().getItems (samples::SamplePad::tableName, {}))
    {
        const auto track = database().getSampleTrack ((juce::int64) pad->getValue ("sampleTrackId"));
        ASSERT_NE (track, nullptr);
        EXPECT_FALSE (juce::File (track->getValue ("filePath").toString()).isAChildOf (victim));
    }
}

// A damaged or empty archive leaves nothing in the library, and the performer is told.
TEST_F (PackArchives, ADamagedArchiveImportsNothing)
{
    makeCollection();
    const auto archive = text ("Broken.zvkv", "this is no zip");
    auto context = collection->makeContext();
    EXPECT_FALSE (context.importFile (archive));
    EXPECT_FALSE (samples::getSamplesFolder().getChildFile ("Broken").exists());
    EXPECT_TRUE (database().getItems (samples::SamplePack::tableName, {}).isEmpty());
    const auto notices = notices::UserNotices::getInstance().getKept();
    ASSERT_FALSE (notices.empty());
    EXPECT_EQ (notices.back().title, "Broken.zvkv");
}

// Archives of deeply nested folders, in both shapes a packer can give them: one entry at the
// bottom of 1,500 folders, and an entry for each of 1,500 folders inside the one before. Each step
// checked by its whole path made the unpacking and the walk take minutes.
TEST_F (PackArchives, DeeplyNestedFoldersImportInSeconds)
{
    makeCollection();
    const auto kick = pack_archive_test::bytesOf (wav ("kick.wav", 0.3));
    auto entries = pack_archive_test::onePadPack (kick);
    std::string deep, nested;

    for (int i = 0; i < 1500; ++i)
    {
        deep += "a/";
        nested += "b/";
        entries.push_back ({ nested, "" });
    }

    entries.push_back ({ deep + "deep.wav", kick });
    const auto archive = folder.getChildFile ("Deep.zvkv");
    ASSERT_TRUE (RawArchive::write (archive, entries));

    const auto started = juce::Time::getMillisecondCounterHiRes();
    auto context = collection->makeContext();
    EXPECT_TRUE (context.importFile (archive));
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;

    // About 4 s in a plain build on a loaded machine, 40 s under AddressSanitizer with the machine
    // four times over its cores; the walk that checked each step by its whole path took over two
    // minutes in a plain build.
    EXPECT_LT (seconds, 90.0);
    const auto deepest = samples::getSamplesFolder().getChildFile ("Deep/" + juce::String (deep) + "deep.wav");
    EXPECT_TRUE (deepest.existsAsFile());
    EXPECT_TRUE (samples::getSamplesFolder().getChildFile ("Deep/" + juce::String (nested)).isDirectory());
    EXPECT_NE (trackOf (deepest), nullptr) << "the walk reaches the bottom";
}

// Older packs were shared as archives whose entries are encrypted with the program's password: they
// import with it, and with another password nothing of them is imported.
TEST_F (PackArchives, EncryptedOlderArchivesReadWithTheProgramsPassword)
{
    makeCollection();
    wav ("old/samples/kick.wav", 0.3);
    text ("old/2x2.json", R"({"row_number":2,"column_number":2,"grids":[{"grid_type":0,"pads":[{"col":0,"line":0,"sampleName":"kick.wav"}]}]})");
    text ("old/Old Pack.json", R"({"name":"Old Pack","sessions":["2x2.json"]})");
    const auto archive = folder.getChildFile ("old.zvkv");
    juce::ChildProcess zip;
    ASSERT_TRUE (zip.start (juce::StringArray { "bash", "-c", R"(cd "$1" && zip -q -r -P "$2" "$3" .)", "zip",
                                                media.getChildFile ("old").getFullPathName(),
                                                marlowfen_engine::PackCollection::builtInArchivePassword,
                                                archive.getFullPathName() }));
    zip.waitForProcessToFinish (30000);
    ASSERT_EQ (zip.getExitCode(), 0u) << zip.readAllProcessOutput();

    for (const auto* password : { "not the password", marlowfen_engine::PackCollection::builtInArchivePassword })
    {
        SCOPED_TRACE (password);
        const bool right = juce::String (password) == marlowfen_engine::PackCollection::builtInArchivePassword;
        auto context = collection->makeContext();
        context.archivePassword = password;
        EXPECT_EQ (context.unarchive (archive), right);
        EXPECT_EQ (database().findId (samples::SamplePack::tableName, { { "name", "Old Pack" } }) >= 0, right);
        EXPECT_EQ (samples::getSamplesFolder().getChildFile ("old/samples/kick.wav").existsAsFile(), right);
    }
}

/** The export command as the performer meets it: the questions a modifier key brings, answered in
    turn, the save file chosen, and sound converted by a stand-in that marks what it wrote. */
struct PackExportCommand : PackArchives
{
    static constexpr const char* converted = "converted sound";

    PackExportCommand()
    {
        ask = [this] (const marlowfen_engine::PackQuestion& question, marlowfen_engine::PackQuestion::Answer answer)
        {
            const auto index = (size_t) questions.size();
            questions.add (question.title + ": " + question.buttons.joinIntoString ("|"));
            EXPECT_EQ (question.icon, juce::MessageBoxIconType::QuestionIcon);
            juce::MessageManager::callAsync ([answer, result = index < answers.size() ? answers[index] : 0] { answer (result); });
        };
        chooseExportFile = [this] (const juce::File& suggested, std::function<void (const juce::File&)> chosen)
        {
            suggestedName = suggested.getFileName();
            juce::MessageManager::callAsync ([this, chosen] { chosen (archive); });
        };
    }

    /** A sound named "Kick: hard" in k.wav, a loop in "loop 1.wav" and a video clip.mp4. */
    juce::int64 makeMixedPack()
    {
        auto& lib = library();
        const auto pack = lib.addPack ("Mixed 2x2", 2, 2);
        const auto kick = lib.addTrack (wav ("k.wav", 0.2).getFullPathName(), 0.2, samples::SampleTrack::audio, 0.0, 1, "Kick: hard");
        const auto loop = lib.addTrack (wav ("loop 1.wav", 1.0).getFullPathName(), 1.0, samples::SampleTrack::audio, 120.0, 2, "loop 1");
        const auto clip = lib.addTrack (text ("clip.mp4", "pictures").getFullPathName(), 2.0, samples::SampleTrack::video, 120.0, 4, "clip");
        lib.addPad (pack.grid, kick, 0, 0);
        lib.addPad (pack.grid, loop, 1, 0);
        lib.addPad (pack.grid, clip, 0, 1);
        return pack.pack;
    }

    /** Sends the command with the modifier held or not, answers the questions in turn and saves to
        the archive; the media entries of the archive written. The collection is made on the first
        export, with the converter set then. */
    juce::StringArray exportAnswering (bool modifier, std::vector<int> answersInTurn)
    {
        modifierHeld = modifier;
        answers = std::move (answersInTurn);
        questions.clearQuick();
        archive.deleteFile();
        if (collection == nullptr)
        {
            makeCollection();
            packId = makeMixedPack();
        }
        collection->exportPack ((int) packId);
        EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return archive.existsAsFile(); }, 60000));
        EXPECT_TRUE (waitForJobs());
        return mediaEntries();
    }

    juce::StringArray mediaEntries() const
    {
        juce::StringArray names;
        juce::ZipFile zip (archive);
        for (int i = 0; i < zip.getNumEntries(); ++i)
            if (const auto name = zip.getEntry (i)->filename; name.startsWith ("samples/") && ! name.endsWith (".json"))
                names.add (name.fromFirstOccurrenceOf ("samples/", false, false));
        names.sort (false);
        return names;
    }

    juce::String entryText (const juce::String& name) const
    {
        juce::ZipFile zip (archive);
        std::unique_ptr<juce::InputStream> stream (zip.getEntry (name) != nullptr ? zip.createStreamForEntry (*zip.getEntry (name)) : nullptr);
        return stream != nullptr ? stream->readEntireStreamAsString() : juce::String();
    }

    juce::File archive = folder.getChildFile ("Mixed.zvkv");
    juce::int64 packId = -1;
    std::vector<int> answers;
    juce::StringArray questions;
    juce::String suggestedName;
};

// Without a modifier nothing is asked and media keep their names and formats; with one, the answers
// choose the sound format (a box closed without a button, 0, means FLAC) and clean names. Pictures
// keep their format whatever is chosen.
TEST_F (PackExportCommand, TheAnswersChooseFormatAndNames)
{
    convertMedia = [] (const juce::File& source, const juce::File& target)
    {
        return source.existsAsFile() && target.replaceWithText (converted);
    };

    struct Case
    {
        bool modifier;
        std::vector<int> answers;
        juce::StringArray entries;
    };
    const Case cases[] = {
        { false, {}, { "clip.mp4", "k.wav", "loop 1.wav" } },
        { true, { 0, 0 }, { "clip.mp4", "k.flac", "loop 1.flac" } },
        { true, { 2, 1 }, { "Kick hard.ogg", "clip.mp4", "loop 1.ogg" } },
        { true, { 1, 1 }, { "Kick hard.wav", "clip.mp4", "loop 1.wav" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entries.joinIntoString (", "));
        EXPECT_EQ (exportAnswering (c.modifier, c.answers), c.entries);
        EXPECT_EQ (suggestedName, "Mixed.zvkv");
        EXPECT_EQ (entryText ("samples/clip.mp4"), "pictures");

        if (! c.modifier)
        {
            EXPECT_TRUE (questions.isEmpty());
            continue;
        }

        ASSERT_EQ (questions.size(), 2);
        EXPECT_EQ (questions[0], "Convert: Keep original|Encode to OGG|Encode to FLAC");
        EXPECT_EQ (questions[1], "Cleanup ?: OK|Cancel");
        const bool converting = c.answers[0] != 1;
        EXPECT_EQ (entryText ("samples/" + c.entries[c.entries.size() - 1]) == converted, converting);
    }
}

// A conversion that fails half-way leaves its sound out of the archive rather than a broken file
// under the sound's name; the track's description is still there, and the export goes on.
TEST_F (PackExportCommand, AFailedConversionLeavesTheSoundOut)
{
    convertMedia = [] (const juce::File&, const juce::File& target)
    {
        target.replaceWithText ("half a sou");
        return false;
    };

    EXPECT_EQ (exportAnswering (true, { 0, 0 }), juce::StringArray { "clip.mp4" });
    juce::ZipFile zip (archive);
    EXPECT_NE (zip.getEntry ("samples/k.json"), nullptr);
    EXPECT_NE (zip.getEntry ("samples/loop 1.json"), nullptr);
}

// A program without a converter leaves the sound out in the same way, and keeps it when asked to.
TEST_F (PackExportCommand, WithoutAConverterOnlyKeptSoundIsExported)
{
    EXPECT_EQ (exportAnswering (true, { 2, 0 }), juce::StringArray { "clip.mp4" });
    EXPECT_EQ (exportAnswering (true, { 1, 0 }), (juce::StringArray { "clip.mp4", "k.wav", "loop 1.wav" }));
}

} // namespace pack_tests
