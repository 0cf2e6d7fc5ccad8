#include "tests/engine/media/LongClips.h"
#include "tests/engine/packs/PackTestSupport.h"

#include "engine/pads/PadAudioProcessor.h"

namespace pack_tests
{
namespace long_clip_on_a_pad
{

using long_clips::SoundCodec;
using marlowfen_engine::Pad;
using marlowfen_engine::PadAudioProcessor;

/** A long clip imported onto a pad of the session, as a performer drops one, and played from the
    session's output block by block. */
class LongClipOnAPad : public PackCollectionFixture, public testing::WithParamInterface<SoundCodec>
{
protected:
    static constexpr double rate = 44100.0;
    static constexpr int block = 512;

    void SetUp() override
    {
        auto& s = startImportingSession();
        ASSERT_TRUE (waitForPads());
        s.getAudioProcessor()->prepareToPlay (rate, block);
        s.setClockStopped (false);
        s.getAudioProcessor()->getMasterClock().start (0.0);
    }

    /** One block of the session's output: the loudest sample of its first channel. */
    float render()
    {
        buffer.clear();
        session->getAudioProcessor()->processBlock (buffer, midi);
        return buffer.getMagnitude (0, 0, block);
    }

    /** The next block, rendered when a sound card would ask for it (the message loop runs
        meanwhile): the reader fetches a streamed clip on a thread of its own, behind an audio thread
        that never waits for it, and keeps ahead of it at that pace, not at the pace of a loop. A
        thread held up by a loaded machine catches up block after block, as a card's does. */
    float renderAtCardPace()
    {
        const auto due = pacedFrom + (double) pacedBlocks++ * block * 1000.0 / rate;

        while (juce::Time::getMillisecondCounterHiRes() < due)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        return render();
    }

    void startPacing()
    {
        pacedFrom = juce::Time::getMillisecondCounterHiRes();
        pacedBlocks = 0;
    }

    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
    double pacedFrom = 0.0;
    int pacedBlocks = 0;
};

// A jump on a playing pad (the performer's scrub, a cue) lands where it was sent and is heard from
// there: every block that the tone covers sounds, whichever way the jump went, while the pad
// streams the clip from its file.
TEST_P (LongClipOnAPad, JumpsForwardBackAndToTheStartWhilePlayingAreHeardFromWhereTheyLand)
{
    media.createDirectory();
    const auto file = media.getChildFile (GetParam().file);
    const auto made = long_clips::make (GetParam(), file);
    ASSERT_TRUE (made.isEmpty()) << made;

    auto& pad = *session->getPad (1, 0);
    pad.setMediaPathText (file.getFullPathName());
    ASSERT_TRUE (waitForPads());
    ASSERT_EQ (pad.getPadState(), Pad::loaded) << pad.getMediaError();
    auto& processor = *static_cast<PadAudioProcessor*> (pad.getAudioProcessor());
    pad.setDirectPlay (true);
    // Rendered faster than a sound card asks, a streamed clip's first blocks come before its reader
    // has filled them: the jumps begin once it is heard.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return render() > 0.01f; }, 60000));
    const auto lengthMs = processor.getTotalLengthMs();
    ASSERT_NEAR (lengthMs, long_clips::clipSeconds * 1000.0, 200.0);

    constexpr int blocksPerStretch = 120;
    const auto blockMs = block * 1000.0 / rate, unjudgedMs = long_clips::unjudgedSeconds * 1000.0;

    // The pad plays from the start already: the jumps from there on. Each goes elsewhere than the
    // one before, so its request is seen to reach the processor.
    for (auto jump = std::next (std::begin (long_clips::jumps)); jump != std::end (long_clips::jumps); ++jump)
    {
        const auto seconds = *jump;
        const auto fraction = seconds * 1000.0 / lengthMs;
        pad.seek (fraction);
        // The pad hands the jump to its processor once the scrub rests; the clip plays on meanwhile
        // only as far as blocks are rendered, and none is rendered until then.
        ASSERT_TRUE (test_support::runMessageLoopUntil (
            [&] { return processor.getParameterById (PadAudioProcessor::seekRequestId) == (float) fraction; }, 60000));

        startPacing();
        renderAtCardPace();
        const auto landedMs = processor.getPositionMs() - blockMs;
        ASSERT_NEAR (landedMs, seconds * 1000.0, 2 * blockMs) << "the jump to " << seconds << " s did not land there";

        // The reader fetches the new place behind the audio thread: the first blocks after the jump
        // may be silent. Once the sound is back, no block is.
        const auto pastTheEnd = [&] { return processor.getPositionMs() - blockMs > lengthMs - unjudgedMs - blockMs; };
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return renderAtCardPace() > 0.01f || pastTheEnd(); }, 60000))
            << "nothing heard after the jump to " << seconds << " s";

        for (int b = 0; b < blocksPerStretch && ! pastTheEnd(); ++b)
        {
            const auto heard = renderAtCardPace();
            ASSERT_TRUE (pad.isPlaying());
            // Where the block began in the clip.
            const auto positionMs = processor.getPositionMs() - blockMs;

            if (positionMs >= unjudgedMs && positionMs <= lengthMs - unjudgedMs - blockMs)
            {
                ASSERT_GT (heard, 0.01f) << "silence at " << positionMs / 1000.0 << " s after a jump to " << seconds << " s";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Codecs, LongClipOnAPad, testing::ValuesIn (long_clips::codecs),
                          [] (const testing::TestParamInfo<SoundCodec>& info) { return long_clips::testNameOf (info.param); });

} // namespace long_clip_on_a_pad
} // namespace pack_tests
