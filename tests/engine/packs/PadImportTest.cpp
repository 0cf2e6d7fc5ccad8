#include "tests/engine/packs/PackTestSupport.h"

#include "engine/packs/AnalyseTrackJob.h"
#include "engine/pads/PadAudioProcessor.h"
#include "engine/session/PadSetting.h"

namespace pack_tests
{

using marlowfen_engine::Pad;

// The performer gives a pad a file of their own (its media path command, as a drop or a script
// sets it): the file lands in the library as a track, the pad loads it, and once started the pad is
// heard from the session's output.
TEST_F (PackCollectionFixture, AFileGivenToAPadIsImportedAndHeard)
{
    auto& s = startImportingSession();
    ASSERT_TRUE (waitForPads());

    const auto clip = wav ("mine/hit.wav", 1.0, 48000.0);
    auto& pad = *s.getPad (1, 0);
    pad.setMediaPathText (clip.getFullPathName());
    ASSERT_TRUE (waitForPads());

    const auto row = trackOf (clip);
    ASSERT_NE (row, nullptr);
    ASSERT_NE (pad.getMediaTrack(), nullptr);
    EXPECT_EQ (pad.getMediaTrack()->getId(), row->getId());
    EXPECT_EQ (pad.getPadState(), Pad::loaded);
    ASSERT_NE (pad.getPadRow(), nullptr);   // the pack's grid keeps the file
    EXPECT_EQ (pad.getPadRow()->getSampleTrackId(), row->getId());

    auto* root = s.getAudioProcessor();
    constexpr int blockSize = 256;
    root->prepareToPlay (48000.0, blockSize);
    s.setClockStopped (false);
    root->getMasterClock().start (0.0);
    pad.setDirectPlay (true);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    float loudest = 0.0f;

    for (int block = 0; block < 100; ++block)
    {
        buffer.clear();
        root->processBlock (buffer, midi);
        loudest = std::max (loudest, buffer.getMagnitude (0, blockSize));
    }

    EXPECT_TRUE (pad.isPlaying());
    EXPECT_GT (loudest, 0.01f);
}

// A path that is not a media file, or names nothing, leaves the pad and the library as they were.
TEST_F (PackCollectionFixture, APadRefusesFilesThatAreNoMedia)
{
    makeCollection();
    const auto notes = text ("notes.txt", "hello");
    EXPECT_EQ (collection->importMediaFile (notes), -1);
    EXPECT_EQ (collection->importMediaFile (media.getChildFile ("gone.wav")), -1);
    EXPECT_EQ (collection->importMediaFile (media), -1);
    EXPECT_TRUE (database().getItems (samples::SampleTrack::tableName, {}).isEmpty());
}

// A pad's "Reset Artwork" has its track looked at again in the background; the pad sees the row's
// new artwork (none, for a sound).
TEST_F (PackCollectionFixture, ResettingAPadsArtworkAnalysesItsTrack)
{
    makeCollection();
    auto options = makeOptions();
    options.analyseTrack = [this] (juce::int64 id) { marlowfen_engine::AnalyseTrackJob::launch (*collection, id); };
    auto& s = makeSession (std::move (options));
    const auto pack = library().addPack ("Art", 2, 2);
    const auto track = library().addClipTrack ("loop", 0.5);
    database().update (samples::SampleTrack::tableName, { { "artworkId", "stale" } }, { { "id", track } });
    library().addPad (pack.grid, track, 0, 0);
    s.loadSamplePackById (pack.pack);
    ASSERT_TRUE (waitForPads());
    auto& pad = *s.getPad (0, 0);
    ASSERT_NE (pad.getMediaTrack(), nullptr);
    EXPECT_EQ (pad.getMediaTrack()->getArtworkId(), "stale");

    marlowfen_engine::PadSetting (pad, Pad::resetArtworkCommand).trigger();
    ASSERT_TRUE (waitForJobs());
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&pad] { return pad.getMediaTrack()->getArtworkId().isEmpty(); }));
}

} // namespace pack_tests
