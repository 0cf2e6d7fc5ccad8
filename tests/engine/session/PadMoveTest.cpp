#include "engine/pads/PadAudioProcessor.h"
#include "tests/engine/session/PackFixture.h"

namespace session_tests
{

using marlowfen_engine::Pad;
using marlowfen_engine::PadAudioProcessor;

/** Two looping two-second clips of 120 BPM on the first row, "loop" at column 1 and "other" at
    column 2 (column 3 is empty), on real pad processors rendered offline block by block with the clock running from
    sample 0; the message loop runs between blocks, as the message thread would. */
struct PadMoveFixture : PackFixture
{
    static constexpr double rate = 48000.0;
    static constexpr int block = 512;
    static constexpr juce::int64 beatSamples = 24000;

    void SetUp() override
    {
        auto options = packOptions();
        options.makePadProcessor = [] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* {
            return new PadAudioProcessor (name, false);
        };
        makeSession (std::move (options));
        const auto pack = library().addPack ("Moves", 4, 2);
        library().addPad (pack.grid, library().addClipTrack ("loop", 2.0), 0, 0);
        library().addPad (pack.grid, library().addClipTrack ("other", 2.0), 1, 0);
        session->loadSamplePackById (pack.pack);
        ASSERT_TRUE (waitForPads());

        auto* root = session->getAudioProcessor();
        root->prepareToPlay (rate, block);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 3.0f, false);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
        root->setTempo (120.0);
        session->setClockStopped (false);
        root->getMasterClock().start (0.0);
        loopPath = pad (0).getMediaPath();
        otherPath = pad (1).getMediaPath();
        for (const int column : { 0, 1 })
            pad (column).setQuantizeValue (1.0);
    }

    Pad& pad (int column) { return *session->getPad (column, 0); }
    PadAudioProcessor& processor (int column) { return *static_cast<PadAudioProcessor*> (pad (column).getAudioProcessor()); }

    void renderBlock()
    {
        buffer.clear();
        session->getAudioProcessor()->processBlock (buffer, midi);
        rendered += block;
        test_support::runPostedMessages();
    }

    void renderUntil (juce::int64 samples)
    {
        while (rendered < samples)
            renderBlock();
    }

    /** Renders until the condition holds, up to a beat and a half more unless told. */
    bool renderUntil (const std::function<bool()>& condition, juce::int64 atMost = beatSamples * 3 / 2)
    {
        for (const auto end = rendered + atMost; rendered < end; renderBlock())
            if (condition())
                return true;
        return condition();
    }

    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
    juce::int64 rendered = 0;
    juce::String loopPath, otherPath;
};

TEST_F (PadMoveFixture, APlayingClipMovedToAnotherCellKeepsPlayingThereAndLeavesItsOldCellSilent)
{
    renderUntil (10 * block);
    pad (0).setDirectPlay (true);
    ASSERT_TRUE (renderUntil ([this] { return processor (0).isPlaying() && pad (0).isPlaying(); }));

    // The loop changes places with the other clip, then moves on to an empty cell.
    struct Case { const char* what; int from, to; const char* text; juce::String leftBehind; };
    const Case cases[] = {
        { "swapped with a clip that was not playing", 0, 1, "move|C2L1", otherPath },
        { "moved on to an empty cell", 1, 2, "move|C3L1", {} },
    };

    for (const auto& c : cases)
    {
        // Halfway through the loop, so that a clip started again from its start is told apart.
        renderUntil (rendered + 2 * beatSamples);
        const auto halfway = [&] { return std::abs (processor (c.from).getParameterById (PadAudioProcessor::progressId) - 0.5) < 0.05; };
        ASSERT_TRUE (renderUntil (halfway, 5 * beatSamples)) << c.what;
        const auto movedAt = rendered;
        const auto movedFrom = processor (c.from).getParameterById (PadAudioProcessor::progressId);
        pad (c.from).setMediaId (c.text);
        EXPECT_EQ (pad (c.to).getMediaPath(), loopPath) << c.what;
        EXPECT_EQ (pad (c.from).getMediaPath(), c.leftBehind) << c.what;
        EXPECT_TRUE (renderUntil ([&] { return processor (c.to).isPlaying() && pad (c.to).isPlaying(); }))
            << c.what << ": the moved clip plays in its new cell";
        EXPECT_TRUE (renderUntil ([&] { return ! processor (c.from).isPlaying() && ! pad (c.from).isPlaying(); }))
            << c.what << ": what came to the old cell was not playing";

        // It goes on playing there from where it was in the four-beat loop, within the processors'
        // read-ahead of some blocks, and the old cell stays quiet.
        renderUntil (rendered + 2 * beatSamples);
        EXPECT_TRUE (processor (c.to).isPlaying()) << c.what;
        EXPECT_FALSE (processor (c.from).isPlaying()) << c.what;
        const auto loopSamples = 4 * beatSamples;
        const auto expected = std::fmod (movedFrom + (double) (rendered - movedAt) / (double) loopSamples, 1.0);
        EXPECT_NEAR (processor (c.to).getParameterById (PadAudioProcessor::progressId), expected, 0.1)
            << c.what;
    }
}

TEST_F (PadMoveFixture, AStartWaitingForTheBeatFollowsTheMovedClipAndHappensOnThatBeat)
{
    renderUntil (10 * block);
    pad (0).setPlay (true);
    pad (0).setPlay (false);   // a loop's release changes nothing
    ASSERT_TRUE (pad (0).isQuantizePending());

    pad (0).setMediaId ("move|C2L1");
    EXPECT_FALSE (pad (0).isQuantizePending()) << "the old cell no longer waits";
    EXPECT_TRUE (pad (1).isQuantizePending()) << "the moved clip waits in its new cell";

    // Nothing sounds before the beat; on it the moved clip starts, in its new cell only.
    renderUntil (beatSamples - 2 * block);
    EXPECT_FALSE (processor (0).isPlaying());
    EXPECT_FALSE (processor (1).isPlaying());
    renderUntil (beatSamples + 2 * block);
    EXPECT_TRUE (processor (1).isPlaying());
    EXPECT_FALSE (processor (0).isPlaying());
    EXPECT_TRUE (renderUntil ([this] { return pad (1).isPlaying() && ! pad (1).isQuantizePending(); }));
    EXPECT_FALSE (pad (0).isPlaying());
}

TEST_F (PadMoveFixture, TwoPlayingClipsExchangedBothKeepPlayingAndAStopWaitingFollowsItsClip)
{
    renderUntil (10 * block);
    pad (0).setDirectPlay (true);
    pad (1).setDirectPlay (true);
    ASSERT_TRUE (renderUntil ([this] { return pad (0).isPlaying() && pad (1).isPlaying(); }));

    // The loop is asked to stop on the next beat, then the two exchange their cells.
    pad (0).setPlay (true);
    ASSERT_TRUE (pad (0).isQuantizePending());
    pad (1).setMediaId ("move|C1L1");
    EXPECT_EQ (pad (1).getMediaPath(), loopPath);
    EXPECT_TRUE (pad (1).isQuantizePending());
    EXPECT_FALSE (pad (0).isQuantizePending());

    const auto beat = (rendered / beatSamples + 1) * beatSamples;
    EXPECT_TRUE (renderUntil ([this] { return processor (0).isPlaying() && processor (1).isPlaying(); }));
    renderUntil (beat + 4 * block);
    EXPECT_FALSE (processor (1).isPlaying()) << "the loop stopped on the beat in its new cell";
    EXPECT_TRUE (processor (0).isPlaying()) << "the other clip plays on in the loop's old cell";
}

} // namespace session_tests
