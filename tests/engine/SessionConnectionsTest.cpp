/*
 * Checks what the session exchanges with its surroundings: Link, the metronome, the tempo detector
 * and the recorder. Link is replaced by a scripted object whose tempo, phase and peers the test
 * sets and whose received calls it reads back. Rendering happens on the test's own thread, so
 * state can be read as soon as a block returns; the detector's analysis is waited for in the
 * message loop. The recorder tests write a take to a temporary folder and read it back, to compare
 * what is recorded with what is heard.
 */
#include "engine/audio/SessionAudioProcessor.h"

#include "tests/engine/TestPad.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"
#include "ombra/AlignedAudioBuffer.h"
#include "ombra/rec/Recorder.h"
#include "ombra/rec/RecorderCallback.h"
#include "ombra/rec/RecorderThread.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace session_connections_test
{

using Session = marlowfen_engine::SessionAudioProcessor;

/** A Link session that the test sets up: tempo, phase and peers as given. */
struct ScriptedLink : ableton_link_wrapper::LinkWrapper
{
    std::atomic<bool> enabled { false };
    double tempo = 120.0, phase = 0.0, requestedTempo = 0.0, quantum = 0.0;
    unsigned peers = 0;
    int blocks = 0;
    // -1 shows that no latency has been told yet.
    std::chrono::microseconds latency { -1 };

    void onAudioBlock() override { ++blocks; }
    void getSessionState (double& t, double& p, unsigned& n) override { t = tempo; p = phase; n = peers; }
    void requestTempo (double bpm) override { requestedTempo = bpm; }
    void setEnabled (bool on) override { enabled = on; }
    bool isEnabled() const override { return enabled; }
    void setQuantum (double beats) override { quantum = beats; }
    void requestBeat (double) override {}
    void forceBeat (double) override {}
    void setOutputLatency (std::chrono::microseconds l) override { latency = l; }
    void addListener (Listener*) override {}
    void removeListener (Listener*) override {}
};

/** A prepared 4 x 4 session of silent test pads over a scripted Link. */
struct Connections : testing::Test
{
    static constexpr int block = 128;
    static constexpr double rate = 48000.0;
    // Owned by the session through the unique_ptr below; this raw pointer is for looking in and is
    // valid as long as the session lives. It must be declared first, because the session's
    // initialiser uses it.
    ScriptedLink* link = new ScriptedLink();
    Session session { 4, engine_tests::makeTestPads (0.0f), nullptr, std::unique_ptr<ableton_link_wrapper::LinkWrapper> (link) };
    ombra::AlignedAudioBuffer buffer { 2, block };
    juce::MidiBuffer midi;

    Connections()
    {
        session.prepareToPlay (rate, block);
        session.setSessionParameter (Session::activeColumns, 1.0f, false);
        session.setSessionParameter (Session::activePadsPerColumn, 1.0f, false);
        session.setMasterVolume (1.0f);
    }

    ~Connections() override { session.releaseResources(); }

    /** Renders one block over the given input and returns the left output. */
    std::vector<float> render (float input = 0.0f)
    {
        auto& b = buffer.getBuffer();
        // The session works in place: the buffer holds the input before processBlock and the
        // output after it.
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (b.getWritePointer (c), input, block);
        session.processBlock (b, midi);
        const auto* p = b.getReadPointer (0);
        return { p, p + block };
    }

    // Gives the largest absolute value, 0 for an empty list.
    static float peak (const std::vector<float>& samples)
    {
        float m = 0.0f;
        for (auto s : samples)
            m = std::max (m, std::abs (s));
        return m;
    }
};

TEST_F (Connections, LinkIsOffByDefaultAndPeersDoNotMoveTheClockUntilSwitchedOn)
{
    EXPECT_FALSE (session.isLinkEnabled());
    EXPECT_EQ (link->quantum, Session::linkQuantum);
    link->peers = 1;
    link->tempo = 90.0;
    link->phase = 3.0;
    render();
    // Link is told of audio blocks even while it is off; its peers and tempo just do not reach the
    // clock.
    EXPECT_GT (link->blocks, 0);
    EXPECT_FALSE (session.getMasterClock().isRunning());

    session.setLinkEnabled (true);
    EXPECT_TRUE (session.isLinkEnabled());
    render();
    // One block is enough to follow Link: with a peer present the clock starts without a pad or a
    // start call, and takes over 90 BPM.
    EXPECT_TRUE (session.getMasterClock().isRunning());
    EXPECT_DOUBLE_EQ (session.getMasterClock().getBpm(), 90.0);

    // A stop request never stops a clock that Link positions.
    session.setSessionParameter (Session::bypassClock, 1.0f, false);
    render();
    EXPECT_TRUE (session.getMasterClock().isRunning());
}

// The output limiter's look-ahead delays what is heard: Link's phase is taken for when it is heard,
// and the picture waits as long.
TEST_F (Connections, LinkAndThePictureAreToldHowLateTheOutputIsHeard)
{
    EXPECT_EQ (session.getOutputLatencySamples(), 64);
    // 64 samples at 48000 Hz are 1333.33 microseconds, and the fraction is dropped for Link. The
    // picture gets the full value in milliseconds.
    EXPECT_EQ (link->latency, std::chrono::microseconds (1333));
    EXPECT_DOUBLE_EQ (session.getOutputLatencyMs(), 64 * 1000.0 / rate);
}

TEST_F (Connections, TempoGoesToLinkAndOnlyStaysLocalWhileLinkIsOff)
{
    session.setTempo (100.0);
    EXPECT_EQ (link->requestedTempo, 100.0);
    EXPECT_FLOAT_EQ (session.getSessionParameter (Session::targetBpm), (float) (100.0 / Session::maxBpm));

    session.setLinkEnabled (true);
    session.setTempo (140.0);
    EXPECT_EQ (link->requestedTempo, 140.0);
    // With Link on, the request goes out but the target stays at 100. It moves to 140 when Link
    // reports the tempo through linkTempoChanged, so the session shows what Link settled on and
    // not what was asked for.
    EXPECT_FLOAT_EQ (session.getSessionParameter (Session::targetBpm), (float) (100.0 / Session::maxBpm));

    session.linkTempoChanged (140.0);
    EXPECT_FLOAT_EQ (session.getSessionParameter (Session::targetBpm), (float) (140.0 / Session::maxBpm));
    // Not a number is ignored and the last good tempo stays.
    session.linkTempoChanged (std::nan (""));
    EXPECT_FLOAT_EQ (session.getSessionParameter (Session::targetBpm), (float) (140.0 / Session::maxBpm));
}

TEST_F (Connections, TheMetronomeIsHeardOnTheBeatsOnlyWhenOn)
{
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (peak (render()), 0.0f);

    session.getMetronome().setEnabled (true, 3);
    // The clock starts with the metronome even with nothing playing; the first beat clicks.
    std::vector<float> heard;
    // Half a second is 24000 samples, or 187.5 blocks, cut to 187. Three times that is 71808
    // samples, enough to hold beats 1 and 2 at 24000 and 48000 with their windows.
    const int beatBlocks = (int) (rate * 0.5) / block;
    for (int i = 0; i < beatBlocks * 3; ++i)
    {
        const auto out = render();
        heard.insert (heard.end(), out.begin(), out.end());
    }
    EXPECT_TRUE (session.getMasterClock().isRunning());
    // Every beat (half a second at 120 BPM) starts a click; the stretch just before it is quiet.
    for (int beat = 1; beat < 3; ++beat)
    {
        const auto at = (size_t) std::lround (beat * rate * 0.5);
        // The click is heard 64 samples after the beat because of the limiter, so the window of
        // 256 samples still catches its start.
        const auto clickPeak = peak ({ heard.begin() + (long) at, heard.begin() + (long) at + 256 });
        // Looks from 50 ms to about 5 ms before the beat. Exact silence there also shows that the
        // previous click has died away.
        const auto beforePeak = peak ({ heard.begin() + (long) at - 2400, heard.begin() + (long) at - 256 });
        EXPECT_GT (clickPeak, 0.05f) << beat;
        EXPECT_EQ (beforePeak, 0.0f) << beat;
    }

    session.getMetronome().setEnabled (false, 3);
    render();
    // These two blocks take up what is left of a click and the limiter's delay before silence is
    // demanded.
    render();
    EXPECT_EQ (peak (render()), 0.0f);
}

TEST_F (Connections, TheMetronomeTurnsAStopRequestIntoAJumpBack)
{
    session.getMetronome().setEnabled (true, 3);
    // 250 blocks are 32000 samples, or 667 ms, so the clock is past the first beat and a jump back
    // can be seen.
    for (int i = 0; i < 250; ++i)
        render();
    const auto before = session.getMasterClock().getPositionMs();
    EXPECT_GT (before, 500.0);

    // Asks the clock to stop. With the metronome on it keeps running from an earlier position, and
    // the request is cleared, as the parameter reading 0 shows.
    session.setSessionParameter (Session::bypassClock, 1.0f, false);
    render();
    EXPECT_TRUE (session.getMasterClock().isRunning());
    EXPECT_LT (session.getMasterClock().getPositionMs(), before);
    EXPECT_EQ (session.getSessionParameter (Session::bypassClock), 0.0f);
}

TEST_F (Connections, TheTempoDetectorIsFedOnlyWhileInputAnalysisIsOn)
{
    auto& detector = session.getLiveBpmDetector();
    // The division rounds down, so one block more is needed to fill a buffer; the second is spare.
    // The total stays short of two buffers, which is why exactly one capture is expected later.
    const auto blocksPerBuffer = detector.getBufferLength() / block + 2;
    // Rendering runs on this thread: what the detector captured is known when render returns.
    for (int i = 0; i < blocksPerBuffer * 2; ++i)
        render (0.5f);
    EXPECT_EQ (detector.getBuffersCaptured(), 0);

    session.setAudioInputBpmAnalysis (true);
    EXPECT_TRUE (session.isAudioInputBpmAnalysisActive());
    for (int i = 0; i < blocksPerBuffer; ++i)
        render (0.5f);
    EXPECT_EQ (detector.getBuffersCaptured(), 1);
    // A captured buffer is analysed later than the block that filled it, so this waits for the
    // result while messages run.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return detector.getBuffersAnalysed() > 0; }, 20000));
}

TEST_F (Connections, ADetectedTempoBecomesTheTargetTempo)
{
    session.liveBpmDetected (128.0);
    EXPECT_EQ (session.getTargetBpm(), 128.0);
    session.liveBpmDetected (std::nan (""));
    // A tempo of 0 is no more use than one that is not a number: both leave the target at 128.
    session.liveBpmDetected (0.0);
    EXPECT_EQ (session.getTargetBpm(), 128.0);
}

/** Records blocks of a pad at the given level through the session's recorder tap (the metronome
    on) and returns the take; outputPeak gets the loudest sample heard. */
juce::AudioBuffer<float> recordTake (Connections& fixture, float padLevel, float volume, int blocks, float& outputPeak)
{
    // Deletes the recorder and the takes however the test ends.
    struct TakeFolder
    {
        juce::File folder = test_support::createUniqueTempFolder ("session-tap-");
        // The recorder goes first, so that its files are no longer in use when the folder is
        // deleted. As takes is declared before the reader, the reader has closed its file by then
        // as well.
        ~TakeFolder()
        {
            ombra::Recorder::deleteInstance();
            folder.deleteRecursively();
        }
    } takes;
    auto& session = fixture.session;
    auto& recorder = ombra::Recorder::getInstance();
    recorder.setRecordingFolder (takes.folder.getFullPathName());
    recorder.setFileFormat (ombra::Recorder::wav);
    recorder.setSources (1);
    recorder.setInputChannels (3);
    recorder.setSampleRate (Connections::rate);
    // The recorder has to know the rate and block size before it starts, and its settings above
    // are made before that too.
    recorder.getRecorderCallback().prepareToRecord (Connections::rate, Connections::block);
    EXPECT_TRUE (recorder.start());
    // The path is copied while the recording runs, to be opened after the recorder has stopped.
    const auto path = recorder.getThread().getPaths()[0];
    // Attached after the recorder has started and before the first block, so that no rendered
    // block is missing from the take.
    session.setRecorder (&recorder);

    engine_tests::testPad (*session.getGroup (0), 0).level = padLevel;
    session.getMasterClock().start();
    session.setPadPlayState (0, 0, true);
    session.setMasterVolume (volume);
    session.getMetronome().setEnabled (true, 3);
    outputPeak = 0.0f;
    for (int i = 0; i < blocks; ++i)
        outputPeak = std::max (outputPeak, Connections::peak (fixture.render()));

    // Ends the feed before the recorder is paused and stopped. The take then holds just the
    // rendered blocks: 200 x 128 = 25600 samples.
    session.setRecorder (nullptr);
    recorder.setPaused (true);
    recorder.getAudioCallback().audioDeviceStopped();
    recorder.stop();

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (path)));
    if (reader == nullptr)
    {
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // noted and an empty take goes back to the caller.
        ADD_FAILURE() << path;
        return {};
    }
    EXPECT_EQ (reader->lengthInSamples, blocks * Connections::block);
    juce::AudioBuffer<float> take (1, (int) reader->lengthInSamples);
    // Reads the left channel alone, which fills the one channel of the take.
    reader->read (&take, 0, take.getNumSamples(), 0, true, false);
    return take;
}

TEST_F (Connections, TheRecorderGetsTheMasterAfterTheGainAndWithoutTheMetronome)
{
    float outputPeak = 0.0f;
    const auto take = recordTake (*this, 0.5f, 0.5f, 200, outputPeak);
    // Once the pad and the volume ramp settled: the pad at the master volume, no click anywhere.
    for (int i = 4 * block; i < take.getNumSamples(); ++i)
        ASSERT_NEAR (take.getSample (0, i), 0.25f, 1e-3f) << i;
}

TEST_F (Connections, TheRecorderAndTheOutputGetALimitedMaster)
{
    // A master at 2.0 (and the metronome on top of it) reaches neither the take nor the
    // speakers above full scale: the take holds the record limiter's full-scale level.
    float outputPeak = 0.0f;
    const auto take = recordTake (*this, 2.0f, 1.0f, 200, outputPeak);
    EXPECT_LE (outputPeak, 1.0f);
    // Without a lower bound, a silent output would pass the check above.
    EXPECT_GT (outputPeak, 0.9f);
    // Stops here if the take could not be read, since the level checks below would find nothing
    // wrong with an empty one.
    ASSERT_GT (take.getNumSamples(), 0);
    EXPECT_LE (take.getMagnitude (0, 0, take.getNumSamples()), 1.0f);
    for (int i = 4 * block; i < take.getNumSamples(); ++i)
        ASSERT_NEAR (take.getSample (0, i), 1.0f, 1e-3f) << i;
}

TEST (SessionConnections, LinkMetronomeAndDetectorNeverTouchTheHeap)
{
    Session session (4, engine_tests::makeTestPads (0.01f));
    session.prepareToPlay (48000, 256);
    session.setLinkEnabled (true);
    session.getMetronome().setEnabled (true, 3);
    session.setAudioInputBpmAnalysis (true);
    ombra::AlignedAudioBuffer buffer (2, 256);
    juce::MidiBuffer midi;
    // One block runs before the count is cleared, so work done for the first block alone is not
    // held against the steady state.
    session.processBlock (buffer.getBuffer(), midi);

    test_support::AllocationGuard::resetViolations();
    // Twelve seconds are 2250 blocks of 256 samples, long enough for the metronome to click many
    // times while the detector is fed.
    for (int samples = 0; samples < 12 * 48000; samples += 256)
    {
        buffer.getBuffer().clear();
        // Opened after the clear and in force to the end of the loop body, so it covers the
        // session's own work in processBlock.
        test_support::AllocationGuard::ScopedRealTimeSection realTime;
        session.processBlock (buffer.getBuffer(), midi);
    }
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    session.releaseResources();
}

} // namespace session_connections_test
