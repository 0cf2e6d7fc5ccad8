#include "tests/engine/rec/RecordingSettings.h"
#include "tests/engine/session/EngineSessionFixture.h"

#include "fx/fx/LimiterKernel.h"
#include "ombra/rec/RecorderThread.h"
#include "services/settings/SettingsManager.h"

namespace session_tests
{

/** A headless session of sawtooth pads (so a lost, repeated or shifted sample shows), rendered
    offline block by block with everything the audience hears kept, recording into WAV files. */
struct TakeSession : EngineSessionFixture
{
    static constexpr double rate = 44100.0;
    static constexpr int block = 512, latency = fx::LimiterKernel::latency;
    // 16-bit takes: the rounding of the writer and the scale of the reader.
    static constexpr float quantum = 1.0e-4f;

    engine_tests::RecordingSettings provider;
    settings::SettingsManager manager;
    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
    std::vector<float> heardLeft, heardRight;

    TakeSession()
    {
        provider.folder = folder.getChildFile ("takes").getFullPathName();
        provider.format = ombra::Recorder::wav;
        manager.addProvider (provider);
        auto options = makeOptions();
        options.makePadProcessor = engine_tests::makeTestPads (0.5f, true);
        options.settings = &manager;
        auto& s = makeSession (std::move (options));
        auto* root = s.getAudioProcessor();
        root->prepareToPlay (rate, block);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 1.0f, false);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
        root->setMasterVolume (1.0f);
        root->setPadPlayState (0, 0, true);
    }

    ~TakeSession() override { session.reset(); }

    void render (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            buffer.clear();
            session->getAudioProcessor()->processBlock (buffer, midi);
            heardLeft.insert (heardLeft.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
            heardRight.insert (heardRight.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + block);
        }
    }

    juce::int64 renderedSamples() const { return (juce::int64) heardLeft.size(); }

    /** Starts a take; its file's path. */
    juce::String startTake()
    {
        EXPECT_TRUE (session->startRecording());
        EXPECT_TRUE (ombra::Recorder::getInstance().isRecording());
        return ombra::Recorder::getInstance().getThread().getPaths()[rec::RecorderThread::channelA];
    }

    static juce::AudioBuffer<float> readTake (const juce::String& path)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (juce::File (path).createInputStream().release(), true));
        if (reader == nullptr)
            return {};
        juce::AudioBuffer<float> samples (2, (int) reader->lengthInSamples);
        reader->read (&samples, 0, samples.getNumSamples(), 0, true, true);
        return samples;
    }

    /** The take holds, sample for sample, what the audience heard of the blocks rendered for it:
        the output is the master late by the output limiter's look-ahead. */
    void expectTakeIsTheHeardOutput (const juce::String& path, juce::int64 firstSample, int blocks)
    {
        const auto take = readTake (path);
        ASSERT_EQ (take.getNumSamples(), blocks * block) << path;
        int mismatches = 0;
        for (int i = 0; i < take.getNumSamples(); ++i)
        {
            const auto heard = (size_t) (firstSample + latency + i);
            ASSERT_LT (heard, heardLeft.size());
            const auto wrong = std::abs (take.getSample (0, i) - heardLeft[heard]) > quantum
                               || std::abs (take.getSample (1, i) - heardRight[heard]) > quantum;
            if (wrong && mismatches++ == 0)
                ADD_FAILURE() << "take sample " << i << ": " << take.getSample (0, i) << " against heard " << heardLeft[heard];
        }
        EXPECT_EQ (mismatches, 0);
        EXPECT_GT (take.getMagnitude (0, take.getNumSamples()), 0.1f);
    }
};

TEST_F (TakeSession, EachTakeIsTheHeardMasterSampleForSampleAndRecordingLeavesTheOutputAlone)
{
    render (7);
    const auto firstStart = renderedSamples();
    const auto first = startTake();
    render (40);
    session->stopRecording();
    render (5);
    const auto secondStart = renderedSamples();
    const auto second = startTake();
    render (30);
    session->stopRecording();
    render (3);

    ASSERT_NE (first, second);
    expectTakeIsTheHeardOutput (first, firstStart, 40);
    // The second take starts with its own audio, not with the end of the first.
    expectTakeIsTheHeardOutput (second, secondStart, 30);

    // The sawtooth wraps every 1000 samples of the pad: a recording that delayed or changed the
    // output would move the wraps heard from the moment it started.
    std::vector<size_t> wraps;
    for (size_t i = 1; i < heardLeft.size(); ++i)
        if (heardLeft[i] < heardLeft[i - 1] - 0.1f)
            wraps.push_back (i);
    ASSERT_GT (wraps.size(), 30u);
    for (const auto wrap : wraps)
        ASSERT_EQ (wrap % 1000, wraps.front() % 1000) << "at " << wrap;
}

} // namespace session_tests
