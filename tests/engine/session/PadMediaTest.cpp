/*
 * Follows a media file from a library row to the pad's processor. Attaching a row starts a load
 * that ends later, so the tests check the pad's loading state at once, call waitForPads(), and
 * then look at the source the processor holds. Around that path they cover regions, durations tied
 * to the tempo, a load replaced or cleared before it ends, unreadable and sequence files, and
 * unloading.
 */
#include "tests/engine/session/PackFixture.h"

#include "ombra/sources/MediaSource.h"

namespace session_tests
{

using marlowfen_engine::Pad;
using samples::SampleTrack;

struct PadMediaFixture : PackFixture
{
    // No pad rows are added to the pack, so there is no media to wait for here; each test brings
    // its own.
    void SetUp() override
    {
        makePackSession();
        pack = library().addPack ("Media", 2, 2, 100.0);
        session->loadSamplePackById (pack.pack);
    }

    Pad& pad() { return *session->getPad (0, 0); }
    engine_tests::TestPad& processor() { return testPadOf (pad()); }

    // The row is read from the database at this call, so changes to it must be written before.
    // True only says that the load was accepted, not that the file can be read.
    bool attach (juce::int64 trackId) { return pad().attachRow (database().getSampleTrack (trackId), false, true); }

    PackLibrary::Pack pack;
};

TEST_F (PadMediaFixture, AClipLoadsInTheBackgroundAndReachesTheProcessor)
{
    const auto id = library().addClipTrack ("loop", 0.5, 120.0, 8);
    ASSERT_TRUE (attach (id));
    EXPECT_TRUE (pad().isLoading());
    EXPECT_EQ (pad().getPadState(), Pad::empty);
    EXPECT_TRUE (processor().awaitingSource);

    ASSERT_TRUE (waitForPads());
    ASSERT_NE (processor().getSource(), nullptr);
    EXPECT_EQ (pad().getPadState(), Pad::loaded);
    EXPECT_EQ (processor().sourceBpm, 120.0);
    EXPECT_EQ (processor().sourceBeats, 8);
    EXPECT_NEAR (pad().getDurationMs(), 500.0, 1.0);
    EXPECT_EQ (processor().clockBpm, 100.0);   // the pack's tempo drives the clock
    EXPECT_EQ (pad().getMediaName(), "loop");

    // The same file again only refreshes the pad: its clip stays.
    auto* clip = processor().getSource();
    pad().loadMedia (pad().getMediaPath());
    EXPECT_FALSE (pad().isLoading());
    EXPECT_EQ (processor().getSource(), clip);
}

TEST_F (PadMediaFixture, APartialRegionAsksForThatSectionOnly)
{
    const auto id = library().addTrack (library().clip ("eight", 8.0).getFullPathName(), 8.0);
    // Start and length are fractions of the clip: of 8 s, 0.25 gives a start at 2000 ms and 0.5 a
    // length of 4000 ms.
    database().update (SampleTrack::tableName, { { "partialStart", 0.25 }, { "partialLength", 0.5 } }, { { "id", id } });
    ASSERT_TRUE (attach (id));
    ASSERT_TRUE (waitForPads());
    ASSERT_NE (processor().getSource(), nullptr);

    double startMs = 0, lengthMs = 0, rate = 0;
    ASSERT_TRUE (processor().getSource()->getMediaSection (startMs, lengthMs, rate));
    EXPECT_DOUBLE_EQ (startMs, 2000.0);
    EXPECT_DOUBLE_EQ (lengthMs, 4000.0);
    EXPECT_DOUBLE_EQ (pad().getDurationMs(), 8000.0);   // the whole clip's, not the section's
}

TEST_F (PadMediaFixture, AClipFollowingTheClockLastsItsBeatsAtThePacksTempo)
{
    // At the pack's 100 beats a minute a beat lasts 600 ms, so 8 beats make 4800 ms, although the
    // file itself holds only 0.2 s. The duration is checked before the wait, as it does not depend
    // on the loaded clip.
    const auto id = library().addTrack (library().clip ("follow", 0.2).getFullPathName(), 0.2, SampleTrack::audio, -1.0, 8);
    ASSERT_TRUE (attach (id));
    EXPECT_DOUBLE_EQ (pad().getDurationMs(), 4800.0);
    ASSERT_TRUE (waitForPads());
    EXPECT_TRUE (processor().lengthFollowsClock);
    EXPECT_EQ (processor().sourceBpm, 0.0);   // no tempo outside 50..300 reaches the processor
}

TEST_F (PadMediaFixture, ANewFileWhileAReaderIsOnItsWayCancelsIt)
{
    const auto first = library().addClipTrack ("first", 0.3);
    const auto second = library().addClipTrack ("second", 0.7);
    int changes = 0;

    struct Counter : Pad::Listener
    {
        explicit Counter (int& c) : count (c) {}
        void mediaChanged (Pad*) override { ++count; }
        int& count;
    } counter (changes);

    pad().addListener (&counter);
    ASSERT_TRUE (attach (first));
    // Makes sure the first load is still under way when the second begins; otherwise nothing would
    // be cancelled.
    ASSERT_TRUE (pad().isLoading());
    ASSERT_TRUE (attach (second));
    ASSERT_TRUE (waitForPads());
    // Lets messages still queued be delivered before the check, so a late first clip would show.
    // The lengths tell the two apart: 300 ms against 700 ms.
    ASSERT_TRUE (test_support::runPostedMessages());
    ASSERT_NE (processor().getSource(), nullptr);
    EXPECT_NEAR (processor().getSource()->getLengthMs(), 700.0, 1.0);

    // The counter lives on this test's stack, so it has to leave the pad's listeners before the
    // test returns.
    pad().removeListener (&counter);
    // A lower bound only: extra notifications are allowed.
    EXPECT_GE (changes, 3);
}

TEST_F (PadMediaFixture, WithoutAnOpenDeviceTheClipIsKeptAndThePadIsLoaded)
{
    ASSERT_FALSE (processor().prepared) << "the session tests run without an audio device";
    ASSERT_TRUE (attach (library().addClipTrack ("nowhere")));
    ASSERT_TRUE (waitForPads());
    EXPECT_NE (processor().getSource(), nullptr);
    EXPECT_EQ (pad().getPadState(), Pad::loaded);
    EXPECT_FALSE (pad().isLoading());
}

TEST_F (PadMediaFixture, AFileThatCannotBeReadLeavesThePadEmptyAndNotLoading)
{
    const auto junk = clipFolder.getChildFile ("junk.wav");
    ASSERT_TRUE (junk.replaceWithText ("RIFF\xff\xff not a wave at all"));
    // The attach succeeds even for this file; the failure shows only once the load has ended, as a
    // pad with no source.
    ASSERT_TRUE (attach (library().addTrack (junk.getFullPathName(), 1.0)));
    ASSERT_TRUE (waitForPads());
    EXPECT_EQ (processor().getSource(), nullptr);
    EXPECT_EQ (pad().getPadState(), Pad::empty);
}

TEST_F (PadMediaFixture, ASequenceFileNeedsAPadWithASequencer)
{
    // The upper-case extension has to be recognised too. The result is checked right after
    // loadMedia(), with no wait, because no load may start.
    const auto midi = clipFolder.getChildFile ("beat.MID");
    ASSERT_TRUE (midi.replaceWithText ("MThd"));
    pad().loadMedia (midi.getFullPathName());
    EXPECT_FALSE (pad().isLoading());
    EXPECT_TRUE (pad().isWithoutAudio());
    EXPECT_EQ (processor().getSource(), nullptr);
}

TEST_F (PadMediaFixture, APadEmptiedWhileItsReaderIsOnItsWayStaysEmpty)
{
    ASSERT_TRUE (attach (library().addClipTrack ("late", 0.3)));
    ASSERT_TRUE (pad().isLoading());
    pad().clear (false);
    EXPECT_FALSE (pad().isLoading());

    // The loader works in order: once a later load has arrived on another pad, the first one is over.
    auto& other = *session->getPad (1, 1);
    ASSERT_TRUE (other.attachRow (database().getSampleTrack (library().addClipTrack ("later")), false, true));
    ASSERT_TRUE (waitForPads());
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_NE (testPadOf (other).getSource(), nullptr);
    EXPECT_EQ (processor().getSource(), nullptr);
    EXPECT_EQ (pad().getPadState(), Pad::empty);
}

TEST_F (PadMediaFixture, UnloadingTakesTheClipOutOfTheProcessor)
{
    ASSERT_TRUE (attach (library().addClipTrack ("out")));
    ASSERT_TRUE (waitForPads());
    ASSERT_NE (processor().getSource(), nullptr);

    // Takes effect within the call, so the source, path and state are checked without waiting.
    EXPECT_TRUE (pad().unloadMedia());
    EXPECT_EQ (processor().getSource(), nullptr);
    EXPECT_EQ (pad().getMediaPath(), "");
    EXPECT_EQ (pad().getPadState(), Pad::empty);
}

} // namespace session_tests
