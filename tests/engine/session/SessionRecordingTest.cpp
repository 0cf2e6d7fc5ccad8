#include "tests/engine/rec/RecordingSettings.h"
#include "tests/engine/session/EngineSessionFixture.h"

#include "control/Modifiers.h"
#include "ombra/rec/Recorder.h"
#include "services/settings/SettingsManager.h"

namespace session_tests
{

/** A headless session of constant-level test pads, rendered offline block by block, recording into
    WAV files in its own temporary folder. */
struct RecordingSession : EngineSessionFixture
{
    static constexpr double rate = 44100.0;
    static constexpr int block = 512;
    static constexpr float level = 0.25f;

    engine_tests::RecordingSettings provider;
    settings::SettingsManager manager;
    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;

    RecordingSession()
    {
        provider.folder = folder.getChildFile ("takes").getFullPathName();
        provider.format = ombra::Recorder::wav;
        manager.addProvider (provider);
    }

    // The settings manager must outlive the session.
    ~RecordingSession() override { session.reset(); }

    marlowfen_engine::Session& makeRecordingSession (bool recordingFeature = true)
    {
        auto options = makeOptions();
        *options.features.findFlag ("Recording") = recordingFeature;
        options.makePadProcessor = engine_tests::makeTestPads (level);
        options.settings = &manager;
        auto& s = makeSession (std::move (options));
        centre.setFirstCommandTarget (&s);

        auto* root = s.getAudioProcessor();
        root->prepareToPlay (rate, block);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 1.0f, false);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
        root->setMasterVolume (1.0f);
        root->setPadPlayState (0, 0, true);
        return s;
    }

    void render (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            buffer.clear();
            session->getAudioProcessor()->processBlock (buffer, midi);
        }
    }

    bool sendRecord (bool on)
    {
        control::ControlCommand command;
        EXPECT_TRUE (command.parse (juce::String ("@ctl[0x1e][0x1][][0x1] .= SetLogic(") + (on ? "true" : "false") + ")"));
        return centre.dispatchCommand (command, control::Modifiers());
    }

    juce::Array<juce::File> takes() const
    {
        return folder.getChildFile ("takes").findChildFiles (juce::File::findFiles, false, "*.wav");
    }

    /** The take's samples must number exactly what was rendered while recording, and after the
        record limiter's look-ahead hold the pads' level in both channels. */
    static void expectHoldsTheMaster (const juce::File& take, juce::int64 renderedSamples)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (take.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr) << take.getFullPathName();
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->sampleRate, rate);
        ASSERT_EQ (reader->lengthInSamples, renderedSamples);

        const auto tail = (int) (renderedSamples / 2);
        juce::AudioBuffer<float> samples (2, tail);
        ASSERT_TRUE (reader->read (&samples, 0, tail, renderedSamples - tail, true, true));
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto range = samples.findMinMax (channel, 0, tail);
            EXPECT_NEAR (range.getStart(), level, 0.01f) << channel;
            EXPECT_NEAR (range.getEnd(), level, 0.01f) << channel;
        }
    }
};

TEST_F (RecordingSession, TheRecordCommandRecordsTheMasterUntilStopped)
{
    auto& s = makeRecordingSession();
    render (4);
    ASSERT_TRUE (sendRecord (true));
    auto& recorder = ombra::Recorder::getInstance();
    EXPECT_TRUE (recorder.isRecording());
    EXPECT_EQ (s.getRecorderControllable()->getRecordState(), marlowfen_engine::RecorderControllable::recording);

    // A second start while recording keeps the running take.
    ASSERT_TRUE (sendRecord (true));
    render (100);
    ASSERT_TRUE (sendRecord (false));
    EXPECT_FALSE (recorder.isRecording());
    render (10);

    const auto files = takes();
    ASSERT_EQ (files.size(), 1);
    expectHoldsTheMaster (files[0], 100 * block);

    // Nothing is open any more: closing every output is allowed.
    EXPECT_TRUE (s.closeRecorderOutput (-1));
    centre.setFirstCommandTarget (nullptr);
}

TEST_F (RecordingSession, DestroyingTheSessionWhileRecordingLeavesAnIntactTake)
{
    makeRecordingSession();
    ASSERT_TRUE (sendRecord (true));
    render (60);
    ASSERT_TRUE (ombra::Recorder::getInstance().isRecording());
    centre.setFirstCommandTarget (nullptr);
    session.reset();

    EXPECT_FALSE (ombra::Recorder::getInstance().isRecording());
    const auto files = takes();
    ASSERT_EQ (files.size(), 1);
    expectHoldsTheMaster (files[0], 60 * block);
}

TEST_F (RecordingSession, WithoutTheRecordingFeatureNothingStarts)
{
    auto& s = makeRecordingSession (false);
    EXPECT_FALSE (s.startRecording());
    render (4);
    EXPECT_FALSE (ombra::Recorder::getInstance().isRecording());
    EXPECT_TRUE (takes().isEmpty());
    centre.setFirstCommandTarget (nullptr);
}

TEST_F (RecordingSession, ClosingOutputsIsRefusedWhileRecording)
{
    auto& s = makeRecordingSession();
    ASSERT_TRUE (s.startRecording());
    render (8);
    EXPECT_FALSE (s.closeRecorderOutput (-1));
    EXPECT_TRUE (ombra::Recorder::getInstance().isRecording());
    s.stopRecording();
    EXPECT_TRUE (s.closeRecorderOutput (0));
    EXPECT_TRUE (s.closeRecorderOutput (-1));
    centre.setFirstCommandTarget (nullptr);
}

} // namespace session_tests

namespace session_tests
{

TEST_F (RecordingSession, PackNamesGoIntoTakeNamesAsTheyAre)
{
    auto& s = makeRecordingSession();
    auto* library = samples::Collection::getInstance()->getDatabase();
    ASSERT_NE (library, nullptr);
    const auto pack = library->insertOrFail ("samplePacks", { { "name", "100%s Dance %%" } });
    s.loadSamplePackById (pack);
    ASSERT_NE (s.getSamplePack(), nullptr);

    ASSERT_TRUE (s.startRecording());
    render (8);
    s.stopRecording();
    centre.setFirstCommandTarget (nullptr);

    const auto files = takes();
    ASSERT_EQ (files.size(), 1);
    EXPECT_TRUE (files[0].getFileName().contains (" - 100%s Dance %% - ")) << files[0].getFileName();
}

} // namespace session_tests
