/*
 * Checks what a session's pads and the sample library hold after track rows or pad rows are
 * attached, moved or deleted. The fixture loads a small pack with one clip, and the tests then act
 * on its pads or straight on the database and compare both sides. Media loading and database
 * deletions take effect through the message loop, so a test pumps it with waitForPads or
 * runMessageLoopUntil before it looks at results that depend on them. Loops that reuse one pad
 * clear it before each case, because a pad that already holds media can treat a new row
 * differently.
 */
#include "tests/engine/session/PackFixture.h"

namespace session_tests
{

using marlowfen_engine::Pad;
using samples::SampleTrack;

/** A loaded 2 x 2 pack with an empty cell at (1, 1). */
struct PadRowsFixture : PackFixture
{
    // The pack, its grid and the kick's row have to be in the library before loadSamplePackById,
    // which works from the pack's id. A fatal failure here makes GoogleTest skip the test body, so
    // tests can rely on pads that have finished loading.
    void SetUp() override
    {
        makePackSession();
        pack = library().addPack ("Rows", 2, 2);
        library().addPad (pack.grid, library().addClipTrack ("kick"), 0, 0);
        session->loadSamplePackById (pack.pack);
        ASSERT_TRUE (waitForPads());
    }

    // Dereferences the session's pointer unchecked, so pass only positions for which getPad
    // returns a pad.
    Pad& pad (int column, int row) { return *session->getPad (column, row); }

    samples::Database::ItemPtr track (juce::int64 id) { return database().getSampleTrack (id); }

    // Counts rows in the database for this pack's grid only; rows of other grids, and pads that
    // have no row, do not show up. Right after SetUp the kick is the one row.
    int padRowsInLibrary() { return database().getSamplePadsOfGrid (pack.grid).size(); }

    PackLibrary::Pack pack;
};

TEST_F (PadRowsFixture, ADroppedTrackMakesAPadRowWithItsPlayMode)
{
    // The limit is 64 * 60 / 85 = 45.1764705882353 seconds, so the middle case sits exactly on it
    // and must still loop. At the track's own 120 BPM it would be about 90 beats, so a limit
    // computed from that tempo would fail this case.
    struct Case { double seconds; int playMode; };

    // Longer than 64 beats at 85 BPM plays once; shorter loops.
    for (auto c : { Case { 60.0, 1 }, Case { 45.1764705882353, 0 }, Case { 2.0, 0 } })
    {
        pad (1, 1).clear (true);
        // The seconds are appended to the path so that each case gets a track with a path of its
        // own.
        const auto id = library().addTrack (library().clip ("long").getFullPathName() + "?" + juce::String (c.seconds),
                                            c.seconds, SampleTrack::audio, 120.0, 4, "long");
        pad (1, 1).attachRow (track (id), false, true);
        ASSERT_NE (pad (1, 1).getPadRow(), nullptr) << c.seconds;
        EXPECT_EQ (pad (1, 1).getPadRow()->getPlayModeId(), c.playMode) << c.seconds;
        EXPECT_EQ (pad (1, 1).getPadRow()->getSampleGridId(), pack.grid);
        EXPECT_EQ (pad (1, 1).getPadRow()->getMixerChannel(), 1);
    }
}

TEST_F (PadRowsFixture, ClipsWithoutTempoRepeatAtTheirOwnLength)
{
    struct Case { int beats; float repeat; };

    // Tempo 0.0 leaves the beat count as what differs between the cases: 1, 4 and 16 each select a
    // repeat value, while 3 and 0 have none and leave it at 0.
    for (auto c : { Case { 1, 0.5f }, Case { 4, 0.7f }, Case { 16, 0.9f }, Case { 3, 0.0f }, Case { 0, 0.0f } })
    {
        pad (1, 1).clear (true);
        const auto id = library().addTrack (library().clip ("free" + juce::String (c.beats)).getFullPathName(), 0.1,
                                            SampleTrack::audio, 0.0, c.beats);
        pad (1, 1).attachRow (track (id), false, true);
        ASSERT_NE (pad (1, 1).getPadRow(), nullptr);
        EXPECT_FLOAT_EQ (pad (1, 1).getPadRow()->getRepeat(), c.repeat) << c.beats;
    }
}

TEST_F (PadRowsFixture, AnAudioTrackOnAPictureIsItsSoundButOnAudioItReplacesTheMedia)
{
    const auto video = library().addTrack (library().clip ("video").getFullPathName(), 0.1, SampleTrack::video);
    const auto sound = library().addClipTrack ("sound");
    const auto other = library().addClipTrack ("other");

    ASSERT_TRUE (pad (1, 1).attachRow (track (video), false, true));
    ASSERT_TRUE (waitForPads());
    // The next step depends on this: a sound joins the pad as a substitute only when the media is
    // a picture.
    ASSERT_TRUE (pad (1, 1).hasPictureMedia());

    pad (1, 1).attachRow (track (sound), false, false);
    ASSERT_TRUE (waitForPads());
    // The pad now refers to two tracks. The video stays the media track, the sound's id goes into
    // a separate field of the pad row, and the audio path follows the sound.
    ASSERT_NE (pad (1, 1).getAudioSubstituteTrack(), nullptr);
    EXPECT_EQ (pad (1, 1).getMediaTrack()->getId(), video);
    EXPECT_EQ (pad (1, 1).getPadRow()->getAudioSubstituteSampleTrackId(), sound);
    EXPECT_EQ (pad (1, 1).getAudioFilePath(), clipFolder.getChildFile ("sound.wav").getFullPathName());

    // Deleting the sound only removes the substitute.
    database().deleteWhere (SampleTrack::tableName, { { "id", sound } });
    // The pad learns of the deletion through the message loop, so the substitute is still there
    // until the loop has run. The video must survive, with the row's substitute id back at -1.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return pad (1, 1).getAudioSubstituteTrack() == nullptr; }));
    ASSERT_TRUE (waitForPads());
    EXPECT_EQ (pad (1, 1).getMediaTrack()->getId(), video);
    EXPECT_EQ (pad (1, 1).getPadRow()->getAudioSubstituteSampleTrackId(), -1);

    // An audio pad takes an audio track as its new media, without any substitute.
    ASSERT_TRUE (pad (0, 0).attachRow (track (other), false, true));
    EXPECT_EQ (pad (0, 0).getMediaTrack()->getId(), other);
    EXPECT_EQ (pad (0, 0).getAudioSubstituteTrack(), nullptr);
    EXPECT_EQ (pad (0, 0).getPadRow()->getSampleTrackId(), other);
}

TEST_F (PadRowsFixture, AShadersFailureOutlastsASoundPutUnderItAndGoesWithTheShader)
{
    const auto shaderFile = clipFolder.getChildFile ("broken.fs");
    ASSERT_TRUE (shaderFile.replaceWithText ("void main() { gl_FragColour = vec4 (1.0); }\n"));
    const auto shader = library().addTrack (shaderFile.getFullPathName(), 2.0, SampleTrack::generator, 120.0, 4);
    ASSERT_TRUE (pad (1, 1).attachRow (track (shader), false, true));
    ASSERT_TRUE (waitForPads());
    // Loading alone reports nothing about the misspelt gl_FragColour. The error checked further
    // down comes solely from the reportShaderFailure call.
    ASSERT_EQ (pad (1, 1).getMediaError(), "");
    // What the video engine says when the shader does not compile.
    pad (1, 1).reportShaderFailure ("ERROR: 0:3: 'gl_FragColour' : undeclared identifier");

    const auto sound = library().addClipTrack ("sound");
    pad (1, 1).attachRow (track (sound), false, false);
    ASSERT_TRUE (waitForPads());
    ASSERT_NE (pad (1, 1).getAudioSubstituteTrack(), nullptr);
    EXPECT_EQ (pad (1, 1).getMediaError(), "ERROR: 0:3: 'gl_FragColour' : undeclared identifier");

    // Removing the sound makes the pad refresh a second time while the shader stays, so the
    // message has to survive this as well as the attach.
    database().deleteWhere (SampleTrack::tableName, { { "id", sound } });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return pad (1, 1).getAudioSubstituteTrack() == nullptr; }));
    ASSERT_TRUE (waitForPads());
    EXPECT_EQ (pad (1, 1).getMediaError(), "ERROR: 0:3: 'gl_FragColour' : undeclared identifier");

    // Only replacing the shader itself clears the message.
    pad (1, 1).attachRow (track (library().addTrack (library().clip ("video").getFullPathName(), 0.1, SampleTrack::video)), false, true);
    ASSERT_TRUE (waitForPads());
    EXPECT_EQ (pad (1, 1).getMediaError(), "");
}

TEST_F (PadRowsFixture, DeletingTheMediaTrackEmptiesThePad)
{
    auto& kick = pad (0, 0);
    ASSERT_EQ (kick.getPadState(), Pad::loaded);
    // The id is copied out first because getMediaTrack returns null once the deletion has reached
    // the pad.
    const auto trackId = kick.getMediaTrack()->getId();

    database().deleteWhere (SampleTrack::tableName, { { "id", trackId } });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return kick.getMediaTrack() == nullptr; }));

    EXPECT_EQ (kick.getPadState(), Pad::empty);
    EXPECT_EQ (kick.getPadRow(), nullptr);
    EXPECT_EQ (kick.getMediaPath(), "");
    // The pad's own row goes from the library too, not just the track: the count falls from 1 to
    // 0.
    EXPECT_EQ (padRowsInLibrary(), 0);
    EXPECT_TRUE (test_support::runPostedMessages());
}

TEST_F (PadRowsFixture, APadRowOfAnotherGridIsCopiedIntoThePadsOwnRow)
{
    const auto elsewhere = library().addPack ("Elsewhere", 4, 4);
    const auto snare = library().addClipTrack ("snare");
    const auto foreignId = library().addPad (elsewhere.grid, snare, 3, 3, 2);
    // Read before either attach, to be compared at the end with what the database then holds for
    // the same row.
    samples::SamplePad foreign (database().getSamplePad (foreignId));
    const auto ownId = pad (0, 0).getPadRow()->getId();

    // The pad takes the track and play mode 2 from the foreign row but keeps its own id, grid and
    // position, so 0, 0 is expected rather than the foreign 3, 3.
    ASSERT_TRUE (pad (0, 0).attachRow (database().getSamplePad (foreignId), false, false));
    auto* own = pad (0, 0).getPadRow();
    EXPECT_EQ (own->getId(), ownId);
    EXPECT_EQ (own->getSampleTrackId(), snare);
    EXPECT_EQ (own->getPlayModeId(), 2);
    EXPECT_EQ (own->getSampleGridId(), pack.grid);
    EXPECT_EQ (own->getColumnNo(), 0);
    EXPECT_EQ (own->getRowNo(), 0);
    EXPECT_EQ (pad (0, 0).getMediaTrack()->getId(), snare);

    // An empty pad gets a copy of its own.
    ASSERT_TRUE (pad (1, 0).attachRow (database().getSamplePad (foreignId), false, false));
    EXPECT_NE (pad (1, 0).getPadRow()->getId(), foreignId);
    EXPECT_EQ (pad (1, 0).getPadRow()->getColumnNo(), 1);
    // One row for the kick's pad plus the new one at (1, 0).
    EXPECT_EQ (padRowsInLibrary(), 2);

    // Row changes can wait as pending saves. Flushing both rows first means that a write aimed at
    // the foreign row by mistake would be in the database before it is read again.
    own->flushPendingSave();
    pad (1, 0).getPadRow()->flushPendingSave();
    const samples::SamplePad after (database().getSamplePad (foreignId));
    EXPECT_EQ (after.toValues(), foreign.toValues());
}

TEST_F (PadRowsFixture, ThePreviewPadTakesRowsWithoutWritingAny)
{
    Pad preview (nullptr, Pad::previewPosition, Pad::gridPad, Pad::previewPosition);
    engine_tests::TestPad processor ("preview");
    preview.setAudioProcessor (&processor);
    preview.setSaveToDatabase (false);
    const auto rowsBefore = padRowsInLibrary();

    // A bare track would need a new pad row, and with saving switched off none is made, either on
    // the pad or in the library.
    preview.attachRow (track (library().addClipTrack ("listen")), false, true);
    EXPECT_EQ (preview.getPadRow(), nullptr);
    EXPECT_EQ (padRowsInLibrary(), rowsBefore);

    // A row that already exists can be attached, and changing its play mode then leaves no save
    // pending.
    ASSERT_TRUE (preview.attachRow (database().getSamplePad (pad (0, 0).getPadRow()->getId()), false, false));
    ASSERT_NE (preview.getPadRow(), nullptr);
    preview.setPlayModeId (3);
    EXPECT_FALSE (preview.getPadRow()->isSavePending());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return processor.getSource() != nullptr; }));
}

TEST_F (PadRowsFixture, MovedRowsAreSavedAtOnce)
{
    pad (0, 0).moveRow (true);
    // Read from the database with no flush in between, so moveRow must have written the position
    // before it returned.
    samples::SamplePad stored (database().getSamplePad (pad (0, 0).getPadRow()->getId()));
    EXPECT_EQ (stored.getColumnNo(), 8);
    EXPECT_EQ (stored.getRowNo(), 8);

    pad (0, 0).moveRow (false);
    EXPECT_EQ (samples::SamplePad (database().getSamplePad (stored.getId())).getColumnNo(), 0);
}

// A pack is outside input: its media names may point anywhere.
TEST_F (PadRowsFixture, APacksMediaNameOpensOnlyALocalFileInsideItsFolder)
{
    const auto outside = library().clip ("outside");
    const auto packsFolder = samples::SampleTrack::getDefaultSamplePacksDirectory();
    // Takes the stored form of a file in the packs folder and swaps its name for the relative path
    // to the outside clip. The two assertions below confirm that the result climbs out of the
    // folder and still resolves to the clip, so a refusal is about where it lies.
    const auto escaping = samples::SampleTrack::makeStoredFilePath (packsFolder.getChildFile ("x.wav"))
                              .replace ("x.wav", outside.getRelativePathFrom (packsFolder));
    ASSERT_TRUE (escaping.contains ("../"));
    ASSERT_EQ (juce::File (samples::SampleTrack::resolveFilePath (escaping)), outside);

    // Paths marked as missing make attachRow return false and raise one alert. The others are
    // accepted without an alert, yet the pad still ends up empty and without a source.
    struct Case { juce::String storedPath; bool reportedMissing; };

    for (const auto& c : { Case { escaping, true }, Case { "http://127.0.0.1:9/clip.wav", false },
                           Case { "relative/clip.wav", false }, Case { "/dev/zero", true } })
    {
        missingAlerts.clear();
        pad (1, 1).clear (true);
        const auto id = library().addTrack (c.storedPath, 0.1);
        EXPECT_EQ (pad (1, 1).attachRow (track (id), false, true), ! c.reportedMissing) << c.storedPath;
        ASSERT_TRUE (waitForPads());
        EXPECT_EQ (testPadOf (pad (1, 1)).getSource(), nullptr) << c.storedPath;
        EXPECT_EQ (pad (1, 1).getPadState(), Pad::empty) << c.storedPath;
        // Runs queued messages before counting, so that an alert still waiting in the loop is
        // included.
        ASSERT_TRUE (test_support::runPostedMessages());
        EXPECT_EQ (missingAlerts.size(), c.reportedMissing ? 1 : 0) << c.storedPath;
    }
}

} // namespace session_tests
