/*
 * Has ffmpeg make one media file for each case of a table, gives it to a pad by path and checks
 * what the pad does with it. The case's outcome picks the branch: a refused file must leave the
 * pad empty and a notice behind, while the others must load and are then rendered through the
 * session's root processor. What was heard is compared with the kind of track the import recorded.
 */
#include "tests/engine/packs/FfmpegMediaCases.h"
#include "tests/engine/packs/PackTestSupport.h"

#include "engine/pads/PadAudioProcessor.h"
#include "services/notices/UserNotices.h"

namespace pack_tests
{
namespace media_from_ffmpeg
{

using marlowfen_engine::Pad;
using samples::SampleTrack;

using ffmpeg_media::Case;
using ffmpeg_media::Outcome;

class MediaFromFfmpeg : public PackCollectionFixture, public testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        startImportingSession();
        ASSERT_TRUE (waitForPads());
        // The notices are kept in one object for the whole process, so one left by an earlier case
        // could satisfy wasNoticed.
        notices::UserNotices::getInstance().clear();
    }

    bool wasNoticed (const juce::File& file)
    {
        return test_support::runMessageLoopUntil ([&file] {
            for (const auto& notice : notices::UserNotices::getInstance().getKept())
                if (notice.title == file.getFileName() && notice.detail.isNotEmpty())
                    return true;
            return false;
        }, 60000);
    }

    /** Plays the pad from the session's output: until it is heard, within a generous deadline
        (a streamed clip's first blocks may come after its start), or for the blocks given when
        it must stay silent. The loudest sample heard. */
    float playFor (Pad& pad, bool untilHeard)
    {
        auto* root = session->getAudioProcessor();
        // 400 blocks of 256 samples are 102,400 samples, about 2.3 s at 44.1 kHz, so the silence
        // checked spans a whole pass of a 2 s clip.
        constexpr int blockSize = 256, silentBlocks = 400;
        root->prepareToPlay (44100.0, blockSize);
        session->setClockStopped (false);
        root->getMasterClock().start (0.0);
        pad.setDirectPlay (true);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        float loudest = 0.0f;
        int blocks = 0;

        test_support::runMessageLoopUntil ([&] {
            // processBlock takes the buffer as its input too, so the last block's output must not
            // be left in it.
            buffer.clear();
            root->processBlock (buffer, midi);
            loudest = std::max (loudest, buffer.getMagnitude (0, blockSize));
            return untilHeard ? loudest > 0.01f : ++blocks >= silentBlocks;
        }, 60000);

        return loudest;
    }
};

TEST_P (MediaFromFfmpeg, APadPlaysWhatFfmpegReadsOrSaysWhyNot)
{
    const auto& c = GetParam();
    media.createDirectory();
    const auto file = media.getChildFile (c.file);
    const auto made = ffmpeg_media::makeWithFfmpeg (c, file);
    // makeWithFfmpeg answers with an empty text on success; any other text is printed as the
    // reason the case could not be set up.
    ASSERT_TRUE (made.isEmpty()) << made;

    auto& pad = *session->getPad (1, 0);
    pad.setMediaPathText (file.getFullPathName());
    ASSERT_TRUE (waitForPads());
    const auto row = trackOf (file);

    if (c.outcome == Outcome::refused)
    {
        EXPECT_EQ (row, nullptr);
        EXPECT_TRUE (wasNoticed (file));
        EXPECT_EQ (pad.getPadState(), Pad::empty);
        EXPECT_EQ (pad.getMediaTrack(), nullptr);
        return;
    }

    ASSERT_NE (row, nullptr);
    ASSERT_NE (pad.getMediaTrack(), nullptr);
    EXPECT_EQ (pad.getMediaTrack()->getId(), row->getId());
    EXPECT_EQ (pad.getPadState(), Pad::loaded) << pad.getMediaError();
    EXPECT_TRUE (pad.getMediaError().isEmpty()) << pad.getMediaError();

    const auto& track = *pad.getMediaTrack();
    const auto loudest = playFor (pad, c.outcome == Outcome::sound);
    // Silence proves something only if the pad was running, so this is checked for every outcome
    // that loads.
    EXPECT_TRUE (pad.isPlaying());

    switch (c.outcome)
    {
        case Outcome::sound:
            EXPECT_GT (loudest, 0.01f);
            EXPECT_FALSE (track.isSilent());
            break;
        case Outcome::silentPicture:
            EXPECT_EQ (track.getMediaType(), SampleTrack::video);
            EXPECT_TRUE (track.isSilent());
            // Silence as long as the pictures: the clip loops on its own length.
            EXPECT_NEAR (track.getDuration(), 2.0, 0.25);
            EXPECT_NEAR (pad.getDurationMs(), 2000.0, 250.0);
            EXPECT_LT (loudest, 0.001f);
            break;
        case Outcome::still:
            EXPECT_EQ (track.getMediaType(), SampleTrack::picture);
            EXPECT_LT (loudest, 0.001f);
            break;
        // Not reached, since refused cases returned above; it keeps the switch complete.
        case Outcome::refused:
            break;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, MediaFromFfmpeg, testing::ValuesIn (ffmpeg_media::cases),
                          [] (const testing::TestParamInfo<Case>& info) { return ffmpeg_media::testNameOf (info.param); });

} // namespace media_from_ffmpeg
} // namespace pack_tests
