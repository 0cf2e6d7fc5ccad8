// Every record kind stored, read, copied and removed with its files, against a real library.
#include "LibraryFixture.h"

#include "samples/DatabaseItem.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePack.h"
#include "samples/SamplePackColumn.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"
#include "samples/SessionRecording.h"
#include "samples/sqlite_wrapper/Statement.h"
#include "tests/support/MessageLoop.h"

#include <juce_graphics/juce_graphics.h>

#include <gmock/gmock.h>

#include <thread>
#include <unistd.h>

using namespace samples_test;

namespace records_test
{

// Each test works on the library opened in SetUp. The helpers insert rows straight through the
// database and return the new id, or -1 when the row is refused, so a test starts from stored rows
// and builds the row objects it checks on top of them.
class RecordsTest : public LibraryFixture
{
protected:
    // The base class has to be set up first, because opening the library and asking for the
    // samples folder both come after it.
    void SetUp() override
    {
        LibraryFixture::SetUp();
        database = &openLibrary();
        samplesFolder = samples::getSamplesFolder();
    }

    // Creates missing parent folders, overwrites what was there and hands back the same file, so
    // the call can sit inside addTrack. The content is no real audio: these tests only ask whether
    // the file exists.
    juce::File makeFile (const juce::File& file, const juce::String& content = "data")
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (content);
        return file;
    }

    // Writes a real PNG, since a thumbnail has to be scaled from it. The folder must exist before
    // the stream opens its file, and the stream appends to an existing file, so each call needs a
    // fresh path. The stream closes on return, before the caller uses the file.
    juce::File makeImage (const juce::File& file, int width, int height)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
        return file;
    }

    // Stores the full path as given, without the placeholder that makeStoredFilePath would put in.
    // Paths are unique among tracks, so two tracks need two media files.
    juce::int64 addTrack (const juce::File& media, const juce::String& name = "Loop")
    {
        return database->insertOrFail ("sampleTracks", { { "name", name }, { "filePath", media.getFullPathName() } });
    }

    // Inserts the session row alone; a test that needs grids, pads or columns adds them itself.
    juce::int64 addSession (juce::int64 pack, int columns, int rows)
    {
        return database->insertOrFail ("sampleSessions", { { "samplePackId", pack }, { "columnCount", columns }, { "rowCount", rows } });
    }

    // A pad can refer to two tracks: the one it plays and an audio substitute, where -1 means
    // none. A grid holds one pad per column and row, so a second pad in the same cell is refused.
    juce::int64 addPad (juce::int64 grid, juce::int64 track, int column, int row, juce::int64 substitute = -1)
    {
        return database->insertOrFail ("samplePads", { { "sampleTrackId", track }, { "sampleGridId", grid }, { "columnNo", column },
                                                       { "rowNo", row }, { "playModeId", 1 },
                                                       { "audioSubstituteSampleTrackId", substitute } });
    }

    // Refers to the library that openLibrary returned by reference; nothing in this class deletes
    // it.
    samples::Database* database = nullptr;
    // Files below this folder count as the library's own and may be deleted with their rows; files
    // elsewhere may not.
    juce::File samplesFolder;
};

} // namespace records_test

using namespace records_test;

TEST_F (RecordsTest, TrackRoundTripWithArtworkAndResolvedPaths)
{
    const auto media = makeFile (samples::SampleTrack::getDefaultSamplePacksDirectory().getChildFile ("Acid/loop 1.wav"));
    // The part of the path up to the default packs folder becomes a placeholder, so the stored
    // text does not depend on where that folder lies.
    const auto stored = samples::SampleTrack::makeStoredFilePath (media);
    EXPECT_EQ (stored, "%DEFAULTSAMPLEPACKSPATH%/Acid/loop 1.wav");

    // Neither a source nor a media type is given here, so the 3 and "Audio" expected below are
    // defaults.
    const auto id = database->insertOrFail ("sampleTracks", { { "name", "Acid" }, { "filePath", stored }, { "bpm", 128.0 } });
    ASSERT_NE (id, -1);

    samples::SampleTrack track (database->getSampleTrack (id));
    EXPECT_EQ (track.getFilePath(), media.getFullPathName());
    EXPECT_EQ (track.getBpm(), 128.0);
    EXPECT_EQ (track.getSampleSourceId(), 3);
    EXPECT_EQ (track.getMediaTypeName(), "Audio");
    // An id without a name still yields readable text that carries the number.
    EXPECT_EQ (samples::SampleTrack::getMediaTypeName (9), "Unknown (9)");

    // The thumbnail is 200 wide and keeps the proportions: 1080 * 200 / 1920 is 112.5, and the
    // fraction is dropped, giving 112.
    track.setArtwork (makeImage (folder.getChildFile ("cover.png"), 1920, 1080), false);
    EXPECT_TRUE (juce::File (track.getArtworkFile (false)).existsAsFile());
    const auto thumbnail = juce::ImageFileFormat::loadFrom (juce::File (track.getArtworkFile (true)));
    EXPECT_EQ (thumbnail.getWidth(), 200);
    EXPECT_EQ (thumbnail.getHeight(), 112);

    // The quotes in the name show that text is stored as it is. These tests pass false to a setter
    // where they save by themselves, and true where they expect a delayed save.
    track.setName ("Acid \"2\"", false);
    track.setVideoHue (0.25f, false);
    ASSERT_TRUE (track.save());
    // A second object built from the stored row shows what was written, not what the first object
    // still holds in memory.
    samples::SampleTrack reread (database->getSampleTrack (id));
    EXPECT_EQ (reread.getName(), "Acid \"2\"");
    EXPECT_EQ (reread.getVideoHue(), 0.25f);
    EXPECT_EQ (reread.getArtworkId(), track.getArtworkId());
    // In exported values "name" is the media's file name, while the name given to the track goes
    // under "displayName".
    EXPECT_EQ (reread.toExportValues()["name"].toString(), "loop 1.wav");
    EXPECT_EQ (reread.toExportValues()["displayName"].toString(), "Acid \"2\"");
}

TEST_F (RecordsTest, RemovingATrackDeletesOnlyTheLibrarysOwnFiles)
{
    const auto packFolder = samplesFolder.getChildFile ("Pack");
    const auto media = makeFile (packFolder.getChildFile ("kick.wav"));
    const auto outside = makeFile (folder.getChildFile ("elsewhere/snare.wav"));
    // After hat.wav is deleted, this hidden file is what keeps its folder from counting as empty.
    const auto hidden = makeFile (samplesFolder.getChildFile ("Hidden/.notes"));
    const auto hiddenNeighbour = makeFile (samplesFolder.getChildFile ("Hidden/hat.wav"));
    const auto link = samplesFolder.getChildFile ("Links/outside.wav");
    link.getParentDirectory().createDirectory();
    // The link lies inside the samples folder but leads to a file outside it, so a check of the
    // link's own path alone would let the removal go ahead.
    ASSERT_EQ (symlink (outside.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

    const struct
    {
        juce::File media;
        bool deleted;
    } cases[] = { { media, true }, { outside, false }, { link, false }, { hiddenNeighbour, true } };

    for (const auto& c : cases)
    {
        const auto id = addTrack (c.media, c.media.getFileName());
        ASSERT_NE (id, -1);
        samples::SampleTrack (database->getSampleTrack (id)).remove();
        EXPECT_EQ (database->getSampleTrack (id), nullptr);
        // existsAsFile follows links, so a link whose target had vanished would look deleted.
        // Asking for the link itself as well makes "deleted" mean that nothing is left at the
        // path.
        EXPECT_EQ (! c.media.existsAsFile() && ! c.media.isSymbolicLink(), c.deleted) << c.media.getFullPathName();
    }

    EXPECT_FALSE (packFolder.exists()) << "the emptied pack folder goes";
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_TRUE (hidden.existsAsFile()) << "a folder holding a hidden file stays";
    EXPECT_TRUE (link.isSymbolicLink());

    // A reset file is a second file that a track can name. It is saved with the row first, so the
    // removal has both files to decide about.
    const auto resetFile = makeFile (folder.getChildFile ("import/pack.zip"));
    const auto id = addTrack (makeFile (samplesFolder.getChildFile ("Other/a.wav")));
    samples::SampleTrack track (database->getSampleTrack (id));
    track.setResetFile (resetFile.getFullPathName(), false);
    track.save();
    // With false the row goes but the files stay, even media inside the samples folder that
    // remove() would have deleted.
    track.removeWithFiles (false);
    EXPECT_TRUE (samplesFolder.getChildFile ("Other/a.wav").existsAsFile());
    EXPECT_TRUE (resetFile.existsAsFile());
}

TEST_F (RecordsTest, ArtworkIdsFromTheFileNeverNameFilesOutsideTheArtworkFolder)
{
    const auto victim = makeFile (samplesFolder.getChildFile ("victim.png"));
    const auto id = addTrack (makeFile (samplesFolder.getChildFile ("t.wav")));
    // Written past the row object, as a library file from elsewhere could hold it. From an artwork
    // folder directly below the samples folder, this id with ".png" added would name victim.png.
    database->update ("sampleTracks", { { "artworkId", "../victim" } }, { { "id", id } });

    samples::SampleTrack track (database->getSampleTrack (id));
    // The getter returns the id unchanged, so it has to be checked wherever a file name is made
    // from it.
    EXPECT_EQ (track.getArtworkId(), "../victim");
    track.removeWithFiles (false);
    EXPECT_TRUE (victim.existsAsFile());
}

// Tracks are purged when the last pad that refers to them goes, whether it played them directly or
// as a substitute. The three pads are removed in an order that leaves the second one holding both
// tracks until the grid goes.
TEST_F (RecordsTest, PadsPurgeTracksNoOtherPadPlays)
{
    const auto pack = database->insertOrFail ("samplePacks", { { "name", "P" } });
    const auto session = addSession (pack, 8, 8);
    const auto grid = database->insertOrFail ("sampleGrids", { { "sampleSessionId", session } });
    const auto shared = addTrack (makeFile (samplesFolder.getChildFile ("P/shared.wav")));
    const auto single = addTrack (makeFile (samplesFolder.getChildFile ("P/single.wav")));

    const auto first = addPad (grid, shared, 0, 0);
    addPad (grid, single, 1, 0, shared); // plays shared as its audio substitute
    const auto third = addPad (grid, single, 2, 0);

    samples::SamplePad (database->getSamplePad (first)).remove();
    EXPECT_NE (database->getSampleTrack (shared), nullptr) << "still the substitute of a pad";

    // The second pad still plays this track, so removing the third must not purge it.
    samples::SamplePad (database->getSamplePad (third)).remove();
    EXPECT_NE (database->getSampleTrack (single), nullptr);

    // Removing the grid takes the second pad with it. Neither track has a pad left then, so both
    // rows go, followed by their files and the emptied folder P.
    samples::SampleGrid (database->getItem ("sampleGrids", grid)).remove();
    EXPECT_EQ (database->getSampleTrack (shared), nullptr);
    EXPECT_EQ (database->getSampleTrack (single), nullptr);
    EXPECT_FALSE (samplesFolder.getChildFile ("P").exists());
    EXPECT_EQ (database->getItem ("sampleGrids", grid), nullptr);
    // The count is shared by the objects of the class, so one left over from the removals above
    // would show here.
    EXPECT_EQ (samples::SamplePad::getLiveInstanceCount(), 0) << "temporary row objects are all gone";
    EXPECT_EQ (samples::SampleTrack::getLiveInstanceCount(), 0);
}

TEST_F (RecordsTest, PadCopiesAndLegacyValues)
{
    const auto pack = database->insertOrFail ("samplePacks", { { "name", "P" } });
    const auto session = addSession (pack, 8, 8);
    const auto grid = database->insertOrFail ("sampleGrids", { { "sampleSessionId", session } });
    const auto other = database->insertOrFail ("sampleGrids", { { "sampleSessionId", session }, { "gridType", 1 } });
    const auto track = addTrack (makeFile (samplesFolder.getChildFile ("p.wav")));

    samples::SamplePad pad (database->getSamplePad (addPad (grid, track, 3, 4)));
    // Without overrides the copy would land in the same grid at column 3, row 4, which is taken,
    // and the refusal comes back as -1.
    EXPECT_EQ (pad.duplicate ({}), -1) << "one pad per cell";
    // Overriding the grid alone is enough for a free cell; column, row and track carry over from
    // the source pad.
    const auto copy = pad.duplicate ({ { "sampleGridId", other } });
    ASSERT_NE (copy, -1);
    samples::SamplePad copied (database->getSamplePad (copy));
    EXPECT_EQ (copied.getColumnNo(), 3);
    EXPECT_EQ (copied.getSampleTrackId(), track);

    // Pairs of a repeat setting and the number it becomes in the legacy values. Settings beyond
    // either end are held there: 7.0 gives 16 just as 0.9 does, and -2.0 gives -1 just as 0.0
    // does.
    const struct
    {
        float repeat;
        double legacy;
    } repeats[] = { { 0.3f, 0.25 }, { 0.0f, -1.0 }, { 0.9f, 16.0 }, { 7.0f, 16.0 }, { -2.0f, -1.0 } };
    for (const auto& r : repeats)
    {
        pad.setRepeat (r.repeat, false);
        EXPECT_EQ ((double) pad.getLegacyValues()["repeat"], r.legacy) << r.repeat;
    }

    pad.setGeneratorState ("{\"speed\": 2}", false);
    EXPECT_EQ ((int) pad.getGeneratorState()["speed"], 2);
    // Text that does not parse as JSON reads back as a void value, so callers must expect one.
    pad.setGeneratorState ("not json {", false);
    EXPECT_TRUE (pad.getGeneratorState().isVoid());
}

// Copying goes down the whole tree of sessions, grids, pads and columns, but the tracks are shared
// between a pack and its copy. Removing the copy therefore has to leave the track alone, while
// removing the last pack that uses it may purge it.
TEST_F (RecordsTest, SessionAndPackCopiesCarryEverythingBelowThem)
{
    const auto pack = database->insertOrFail ("samplePacks", { { "name", "Kit" } });
    const auto session = addSession (pack, 8, 8);
    const auto track = addTrack (makeFile (samplesFolder.getChildFile ("Kit/k.wav")));
    for (int type = 0; type < 2; ++type)
    {
        // Two grids of six pads and eight columns make up the tree; the copy is checked for the
        // same 2, 6 and 8.
        const auto grid = database->insertOrFail ("sampleGrids", { { "sampleSessionId", session }, { "gridType", type } });
        for (int cell = 0; cell < 6; ++cell)
            addPad (grid, track, cell, 0);
    }
    for (int column = 0; column < 8; ++column)
        database->insertOrFail ("samplePackColumns", { { "sampleSessionId", session }, { "columnNo", column }, { "effectId", 0 } });

    // The columns were inserted with no colour, level or filter, so these are the defaults.
    samples::SamplePackColumn column (database->getSamplePackColumnsOfSession (session)[0]);
    EXPECT_EQ (column.getColorId(), -1);
    EXPECT_EQ (column.getLevel(), 1.0);
    EXPECT_EQ (column.getFilter(), 0.5);

    samples::SamplePack original (database->getSamplePack (pack));
    // The new name is needed for the copy to be accepted, as the refused copy without one shows.
    const auto copy = original.duplicate ({ { "name", "Kit (copy)" } });
    ASSERT_NE (copy, -1);
    EXPECT_EQ (original.duplicate ({}), -1) << "names are unique";

    samples::SamplePack copied (database->getSamplePack (copy));
    ASSERT_EQ (copied.getNumSessions(), 1);
    const auto copiedSession = copied.getSession (0)->getId();
    EXPECT_NE (copiedSession, session);
    EXPECT_EQ (database->getSampleGridsOfSession (copiedSession).size(), 2);
    EXPECT_EQ (database->getSamplePackColumnsOfSession (copiedSession).size(), 8);
    EXPECT_EQ (database->getSamplePadsOfGrid (database->getSampleGridsOfSession (copiedSession)[0]->getId()).size(), 6);

    // With both flags false the children go with the pack, but the track that their pads played
    // stays.
    copied.removeWithChildren (false, false);
    EXPECT_EQ (database->getSamplePack (copy), nullptr);
    EXPECT_TRUE (database->getItems ("sampleGrids", { { "sampleSessionId", copiedSession } }).isEmpty());
    EXPECT_NE (database->getSampleTrack (track), nullptr);

    original.remove(); // purges tracks with their files
    EXPECT_EQ (database->getSampleTrack (track), nullptr);
    EXPECT_FALSE (samplesFolder.getChildFile ("Kit").exists());
    // The count itself does not matter. The query has to fail because the library is held, and its
    // output must contain SQLite's "locked" text.
    EXPECT_THAT (runSqliteShell (libraryFile(), "SELECT count(*) FROM sampleKey;\n").toStdString(), ::testing::HasSubstr ("locked"))
        << "the library is held by this process";
}

TEST_F (RecordsTest, DefaultSessionSurvivesDeletionsElsewhere)
{
    const auto pack = database->insertOrFail ("samplePacks", { { "name", "Mine" } });
    const auto small = addSession (pack, 4, 4);
    addSession (pack, 8, 8);
    const auto otherPack = database->insertOrFail ("samplePacks", { { "name", "Other" } });
    const auto otherSession = addSession (otherPack, 2, 2);

    samples::SamplePack mine (database->getSamplePack (pack));
    // Choosing the smaller session makes a wrong fallback visible, since the pack would otherwise
    // take the 8 by 8 one.
    mine.setDefaultSession (mine.getSessionOfSize (4, 4));
    EXPECT_EQ (mine.getDefaultSessionId(), small);

    // This is the other pack's only session, so that pack loses its default while this one must
    // keep its own.
    samples::SampleSession (database->getItem ("sampleSessions", otherSession)).remove();
    EXPECT_EQ (mine.getDefaultSessionId(), small) << "another pack's deletion leaves the choice alone";

    // Sessions are found by size here. Once the 4 by 4 one is gone, the 8 by 8 one is left and
    // becomes the default, and a second call finds nothing and returns false.
    EXPECT_TRUE (mine.removeSessionBySize (4, 4, false, false));
    ASSERT_EQ (mine.getNumSessions(), 1);
    EXPECT_TRUE (mine.getSession (0)->isDefault()) << "losing its default, the pack takes its largest session";
    EXPECT_FALSE (mine.removeSessionBySize (4, 4, false, false));
}

TEST_F (RecordsTest, RecordingsKeepLateDatesAndDeleteOnlyTheirOwnFiles)
{
    const auto inside = makeFile (samples::getRecordingsFolder().getChildFile ("take.wav"));
    const auto outside = makeFile (folder.getChildFile ("Desktop/take.wav"));
    // In seconds this is 4102444800, more than the 2147483647 that a signed 32-bit number holds,
    // so a date squeezed into 32 bits on its way to the library would come back wrong.
    const juce::Time late (juce::int64 (4102444800000)); // 2100-01-01

    for (const auto& file : { inside, outside })
    {
        const auto id = database->insertOrFail ("sessionRecordings", { { "name", "Take" }, { "filePath", file.getFullPathName() } });
        samples::SessionRecording recording (database->getSessionRecording (id));
        // The insert gives no date, so the row gets the current time by itself. The 600000
        // milliseconds allow for ten minutes of difference.
        EXPECT_LE (std::abs (recording.getDateAdded().toMilliseconds() - juce::Time::currentTimeMillis()), 600000);
        recording.setDateAdded (late, false);
        ASSERT_TRUE (recording.save());
        EXPECT_EQ (samples::SessionRecording (database->getSessionRecording (id)).getDateAdded(), late);

        EXPECT_TRUE (recording.getArtworkFile (true).endsWith ("_thumb.png"));
        recording.remove();
        EXPECT_EQ (database->getSessionRecording (id), nullptr);
    }
    // Both recordings went through the same remove(); what decides is whether the file lies in the
    // recordings folder.
    EXPECT_FALSE (inside.existsAsFile());
    EXPECT_TRUE (outside.existsAsFile());

    juce::Image frame (juce::Image::RGB, 640, 480, true);
    // An id that is already taken gets a number added, so the second image does not overwrite the
    // first. An image without content gives an empty id.
    EXPECT_EQ (samples::SessionRecording::createArtworkFromImage (frame, "42"), "42");
    EXPECT_EQ (samples::SessionRecording::createArtworkFromImage (frame, "42"), "42(2)");
    EXPECT_EQ (samples::SessionRecording::createArtworkFromImage ({}, "43"), "");
}

// A setter called with true changes the object at once and leaves the write for later. Edits that
// follow join the same pending save, and an object destroyed before the delay is over writes what
// is left.
TEST_F (RecordsTest, EditsAreSavedOnceAfterTheDelayOrAtDestruction)
{
    const auto pack = database->insertOrFail ("samplePacks", { { "name", "Delayed" } });
    {
        samples::SamplePack edited (database->getSamplePack (pack));
        edited.setBpm (100.0, true);
        // Doubles near 100 lie about 1.4e-14 apart, so the sum rounds to 100.0 itself.
        edited.setBpm (100.0 + 1e-17, true); // no change within DBL_EPSILON
        edited.setBpm (110.0, true);
        EXPECT_TRUE (edited.isSavePending());
        // A fresh object reads the stored row, which still holds the default of 120 although two
        // edits were made.
        EXPECT_EQ ((double) database->getSamplePack (pack)->getValue ("bpm"), 120.0);
        // The delayed save needs the message loop to run; while the test holds the thread without
        // it, nothing would be written.
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! edited.isSavePending(); }, 20000));
        EXPECT_EQ ((double) database->getSamplePack (pack)->getValue ("bpm"), 110.0);

        // This edit is still pending when the block ends, which leaves the write to the
        // destructor.
        edited.setQuantize (2.0, true);
    }
    EXPECT_EQ ((double) database->getSamplePack (pack)->getValue ("quantize"), 2.0) << "written at destruction";
}

TEST_F (RecordsTest, FailedSaveIsReportedAndRetried)
{
    const auto first = addTrack (makeFile (samplesFolder.getChildFile ("a.wav")), "A");
    addTrack (makeFile (samplesFolder.getChildFile ("b.wav")), "B");

    samples::SampleTrack track (database->getSampleTrack (first));
    // The second track already has this path, so the library refuses the row. The object has to
    // report that and keep the edit instead of taking it for saved.
    track.setFilePath (samplesFolder.getChildFile ("b.wav").getFullPathName(), true); // taken: UNIQUE
    EXPECT_FALSE (track.savePendingChanges());
    EXPECT_TRUE (track.hasUnsavedChanges());

    // No file is made at this path; it only has to be free among the tracks. With the conflict
    // gone, the flush writes the path and the name together.
    track.setFilePath (samplesFolder.getChildFile ("c.wav").getFullPathName(), false);
    track.setName ("A2", false);
    track.flushPendingSave();
    EXPECT_FALSE (track.hasUnsavedChanges());
    EXPECT_EQ (database->getSampleTrack (first)->getValue ("name").toString(), "A2");
}

// Two objects stand for the same row, each with its own values. The listener sits on the second
// one, so whatever it counts has come through the library and not from a direct call.
TEST_F (RecordsTest, RowObjectsFollowChangesMadeElsewhere)
{
    struct Counter : samples::CollectionGenericElement::Listener
    {
        int changes = 0, deletions = 0;
        void elementChanged (samples::CollectionGenericElement*) override { ++changes; }
        void elementDeleted (samples::CollectionGenericElement*) override { ++deletions; }
    } counter;

    const auto id = database->insertOrFail ("samplePacks", { { "name", "Followed" } });
    samples::SamplePack a (database->getSamplePack (id));
    samples::SamplePack b (database->getSamplePack (id));
    b.addListener (&counter);

    a.setName ("Renamed", false);
    a.save();
    EXPECT_EQ (b.getName(), "Renamed");
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (b.getDescription(), "samplePacks|" + juce::String (id));

    a.remove();
    EXPECT_EQ (counter.deletions, 1);
    // The object outlives its row and still knows its id, so a listener can tell which row went.
    EXPECT_EQ (b.getId(), id);
    b.removeListener (&counter);
}

TEST_F (RecordsTest, RowsWrittenOnAWorkerReachMessageThreadObjectsThere)
{
    const auto id = database->insertOrFail ("samplePacks", { { "name", "Start" } });
    samples::SamplePack pack (database->getSamplePack (id));

    std::thread importer ([this, id]
    {
        // An import job writing the pack and its sessions while the message thread reads.
        for (int i = 0; i < 50; ++i)
            database->update ("samplePacks", { { "name", "Name " + juce::String (i) } }, { { "id", id } });
        // Written after the fiftieth rename; when the pack shows this session, the reading loop
        // below ends.
        database->insertOrFail ("sampleSessions", { { "samplePackId", id }, { "columnCount", 8 }, { "rowCount", 8 } });
    });

    juce::String seen;
    for (int i = 0; i < 100 && pack.getNumSessions() == 0; ++i)
    {
        seen = pack.getName(); // plain reads on the message thread while the worker writes
        // Changes made on the worker are taken in on the message thread, so its loop has to run
        // between the reads.
        test_support::runMessageLoopFor (5);
    }
    importer.join();
    // The worker has finished, but its last changes may still be waiting for the message thread,
    // hence another wait. The renames count from 0 to 49, so the final name is "Name 49".
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return pack.getName() == "Name 49" && pack.getNumSessions() == 1; }, 20000));
}

// The row must be deleted before its file. In the opposite order a refused deletion would leave a
// row naming audio that is gone.
TEST_F (RecordsTest, RecordingWhoseRowCannotBeDeletedKeepsItsAudio)
{
    const auto take = makeFile (samples::getRecordingsFolder().getChildFile ("kept take.wav"));
    const auto id = database->insertOrFail ("sessionRecordings", { { "name", "Take" }, { "filePath", take.getFullPathName() } });
    samples::SessionRecording recording (database->getSessionRecording (id));

    // SQLite refuses changes on this connection until the setting is turned off again, so the
    // deletion inside remove() fails.
    ASSERT_TRUE (database->getConnection()->execute ("PRAGMA query_only = 1")); // a library that refuses writes
    recording.remove();
    ASSERT_TRUE (database->getConnection()->execute ("PRAGMA query_only = 0"));

    EXPECT_NE (database->getSessionRecording (id), nullptr);
    EXPECT_TRUE (take.existsAsFile()) << "the row still names it";

    // The failed attempt left the object usable, and the same call now removes both the row and
    // the file.
    recording.remove();
    EXPECT_EQ (database->getSessionRecording (id), nullptr);
    EXPECT_FALSE (take.existsAsFile());
}

// Objects are told about a change when it is committed, not when the statement runs, so they never
// show a value that is undone later.
TEST_F (RecordsTest, RowObjectsHearOnlyOfWhatWasStored)
{
    struct Counter : samples::CollectionGenericElement::Listener
    {
        int changes = 0;
        void elementChanged (samples::CollectionGenericElement*) override { ++changes; }
        void elementDeleted (samples::CollectionGenericElement*) override {}
    } counter;

    const auto id = database->insertOrFail ("samplePacks", { { "name", "Stored" } });
    samples::SamplePack pack (database->getSamplePack (id));
    pack.addListener (&counter);

    ASSERT_TRUE (database->beginTransaction (true));
    // The update itself succeeds; it is the rollback that makes it as if nothing had happened.
    ASSERT_TRUE (database->update ("samplePacks", { { "name", "Never stored" } }, { { "id", id } }));
    database->rollbackTransaction();
    EXPECT_EQ (pack.getName(), "Stored");
    EXPECT_EQ (counter.changes, 0);

    ASSERT_TRUE (database->beginTransaction (true));
    ASSERT_TRUE (database->update ("samplePacks", { { "name", "First" } }, { { "id", id } }));
    ASSERT_TRUE (database->update ("samplePacks", { { "name", "Second" } }, { { "id", id } }));
    EXPECT_EQ (counter.changes, 0) << "nothing is told before the commit";
    ASSERT_TRUE (database->commitTransaction());
    EXPECT_EQ (pack.getName(), "Second");
    // Two updates of one row may be told as one change or as two, so only the lower bound is
    // checked.
    EXPECT_GE (counter.changes, 1);
    pack.removeListener (&counter);
}

// When another object saves the same row, an object with pending edits takes in the columns it did
// not touch and keeps its own unsaved ones.
TEST_F (RecordsTest, EditsWaitingForTheirSaveSurviveAnotherWriter)
{
    const auto id = database->insertOrFail ("samplePacks", { { "name", "Old name" }, { "bpm", 120.0 } });
    samples::SamplePack a (database->getSamplePack (id));
    samples::SamplePack b (database->getSamplePack (id));

    a.setName ("New name", true);
    // The save through the second object reaches the first one while its name is still pending:
    // its tempo must become 99 and its name must not fall back to "Old name".
    b.setBpm (99.0, false);
    ASSERT_TRUE (b.save());
    EXPECT_EQ (a.getName(), "New name");
    EXPECT_EQ (a.getBpm(), 99.0);

    // Writes the pending name without putting back the tempo of 120 that the object held when it
    // was built.
    a.flushPendingSave();
    EXPECT_EQ (database->getSamplePack (id)->getValue ("name").toString(), "New name");
    EXPECT_EQ ((double) database->getSamplePack (id)->getValue ("bpm"), 99.0);
    EXPECT_EQ (b.getName(), "New name");
}

TEST_F (RecordsTest, SavesLeaveColumnsTheyDidNotChangeAsStored)
{
    // A name written by another program as bytes that are no UTF-8 reads as U+FFFD here.
    const auto id = database->insertOrFail ("samplePacks", { { "name", "x" } });
    // The cast stores the bytes 41, FF and 42 as text without checking them, which passing a
    // juce::String could not do.
    ASSERT_TRUE (database->getConnection()->execute ("UPDATE samplePacks SET name=CAST(X'41FF42' AS TEXT) WHERE id="
                                                     + juce::String (id)));
    samples::SamplePack pack (database->getSamplePack (id));
    // The literal is split because B is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ (pack.getName(), juce::String::fromUTF8 ("A\xef\xbf\xbd" "B"));

    pack.setBpm (90.0, false);
    ASSERT_TRUE (pack.save());

    // hex() shows the stored bytes themselves. The id comes first because the readers start at
    // column 1, so getText takes the hex text and getDouble the column after it.
    sqlite_wrapper::Statement stored (*database->getConnection(), "SELECT id, hex(name), bpm FROM samplePacks WHERE id=?");
    ASSERT_TRUE (database->getConnection()->prepare (stored) && stored.bindInt64 (id) && stored.step() && stored.hasRow());
    // Had the save written the name back as it was read, the bytes would be 41EFBFBD42.
    EXPECT_EQ (stored.getText(), "41FF42");
    EXPECT_EQ (stored.getDouble(), 90.0);
}

// An object belongs to the thread that built it. Writes from elsewhere must not change it under
// that thread's reads; they wait until the owner takes them in.
TEST_F (RecordsTest, RowObjectsOfAnotherThreadAreTouchedOnlyThere)
{
    const auto id = database->insertOrFail ("samplePacks", { { "name", "Start" } });
    std::atomic<bool> made { false }, written { false };
    juce::String seen, taken;

    std::thread importer ([&]
    {
        samples::SamplePack pack (database->getSamplePack (id));
        made = true;
        while (! written)
            seen = pack.getName(); // plain reads while the message thread writes the row
        // This thread runs no message loop, so it has to fetch the waiting changes itself.
        pack.takeInChanges();
        taken = pack.getName();
    });

    // The object must exist before the first update, or it would read the new name from the row
    // instead of having to hear of it.
    while (! made)
        std::this_thread::yield();
    for (int i = 0; i < 50; ++i)
        database->update ("samplePacks", { { "name", "Name " + juce::String (i) } }, { { "id", id } });
    // Set only after the last update, so the worker finds all fifty changes waiting when it takes
    // them in.
    written = true;
    importer.join();
    EXPECT_EQ (taken, "Name 49");
}
