#include "tests/engine/rec/RecordingSettings.h"
#include "tests/engine/session/EngineSessionFixture.h"

#include "fx/fx/LimiterKernel.h"
#include "ombra/rec/RecorderThread.h"
#include "samples/SessionRecording.h"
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

/** A WAV format whose writer waits at its first block until released, as a writer stuck on a slow disk. */
struct StallingWavFormat : juce::WavAudioFormat
{
    struct Gate
    {
        juce::WaitableEvent released { true };
        std::atomic<bool> entered { false };
    };

    struct Writer : juce::AudioFormatWriter
    {
        Writer (std::unique_ptr<juce::AudioFormatWriter> wrapped, Gate& g)
            : juce::AudioFormatWriter (nullptr, "Stalling", wrapped->getSampleRate(), wrapped->getNumChannels(),
                                       wrapped->getBitsPerSample()),
              inner (std::move (wrapped)), gate (g)
        {
        }

        bool write (const int** samples, int numSamples) override
        {
            gate.entered = true;
            gate.released.wait (-1);
            return inner->write (samples, numSamples);
        }

        std::unique_ptr<juce::AudioFormatWriter> inner;
        Gate& gate;
    };

    explicit StallingWavFormat (Gate& g) : gate (g) {}

    using juce::WavAudioFormat::createWriterFor;
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* stream, double sampleRate, unsigned int channels, int bits,
                                              const juce::StringPairArray& metadata, int quality) override
    {
        std::unique_ptr<juce::AudioFormatWriter> wav (juce::WavAudioFormat::createWriterFor (stream, sampleRate, channels, bits,
                                                                                             metadata, quality));
        return wav != nullptr ? new Writer (std::move (wav), gate) : nullptr;
    }

    Gate& gate;
};

struct FailureListener : ombra::RecorderListener
{
    juce::StringArray failures;
    void recorderStateChanged (ombra::Recorder*, ombra::RecorderState) override {}
    void recordingFailed (ombra::Recorder*, juce::String message) override { failures.add (message); }
};

/** Waits, within a generous bound, until the condition holds. */
template <typename Condition>
bool eventually (Condition condition)
{
    for (int i = 0; i < 20000 && ! condition(); ++i)
        juce::Thread::sleep (1);
    return condition();
}

TEST_F (TakeSession, AnOverflowFromAStalledWriterIsReportedAndMarksTheTake)
{
    using Thread = rec::BufferingAudioSinkThread;
    auto& recorder = ombra::Recorder::getInstance();
    StallingWavFormat::Gate gate;
    // The writer must never stay stuck, whatever the test's outcome.
    struct Release
    {
        StallingWavFormat::Gate& gate;
        ~Release() { gate.released.signal(); }
    } release { gate };
    FailureListener listener;
    recorder.addListener (&listener);
    ASSERT_EQ (samples::Collection::getInstance()->open(), samples::Collection::OpenResult::ready);

    render (4);
    recorder.getThread().setFormat (std::make_unique<StallingWavFormat> (gate));
    const auto path = startTake();
    // Enough for one read of the writer, which then stalls with the rest still in the FIFO.
    render (Thread::readLength / block + 8);
    ASSERT_TRUE (eventually ([&] { return gate.entered.load(); }));
    const auto waiting = recorder.getThread().getNumReady();
    const auto fitting = (Thread::fifoCapacity - waiting) / block;
    const auto lostBlocks = 20;
    render (fitting + lostBlocks);
    EXPECT_LT (recorder.getThread().getFifoHealth(), 0.0f);

    gate.released.signal();
    ASSERT_TRUE (eventually ([&] { return recorder.getThread().getNumReady() < Thread::readLength; }));
    session->stopRecording();
    recorder.removeListener (&listener);

    EXPECT_DOUBLE_EQ (recorder.getLostMilliseconds(), lostBlocks * block * 1000.0 / rate);
    ASSERT_EQ (listener.failures.size(), 1);
    EXPECT_TRUE (listener.failures[0].startsWith ("Audio was lost while recording")) << listener.failures[0];
    EXPECT_TRUE (listener.failures[0].contains (path));

    // The take keeps what was written, and the recordings list says that it has gaps.
    const auto take = readTake (path);
    EXPECT_EQ (take.getNumSamples(), (Thread::readLength / block + 8 + fitting) * block);
    const auto rows = samples::Collection::getInstance()->getDatabase()->getItems (samples::SessionRecording::tableName, {});
    ASSERT_EQ (rows.size(), 1);
    EXPECT_EQ (rows[0]->getValue ("filePath").toString(), path);
    EXPECT_TRUE (rows[0]->getValue ("description").toString().contains ("lost")) << rows[0]->getValue ("description").toString();
}

} // namespace session_tests
