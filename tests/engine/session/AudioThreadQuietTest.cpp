#include "engine/audio/PendrelAudioIO.h"
#include "services/settings/SettingsManager.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/engine/rec/RecordingSettings.h"
#include "tests/engine/session/EngineSessionFixture.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/GuardedAudioCallback.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"

#include <set>

namespace session_tests
{

using marlowfen_engine::Pad;
using marlowfen_engine::PadAudioProcessor;

/** What a performance does besides presses, stops, hand-overs and mutes, and where it plays. */
struct Performance
{
    const char* name;
    bool tempoChanges, recordings, throughJack;
    bool bufferSizeChanges = false;   // the JACK server's period grows and then shrinks mid-play
};

/** A performance of ten seconds on all 64 pads of the grid, given as what the message thread does
    before each block: presses and releases, stops, clips handed over to playing pads, column mutes
    and, when asked, tempo changes and two recordings of the master. Every block is rendered inside
    a real-time section of the allocation guard, offline (as fast as it goes) or on a JACK server's
    process thread. */
struct QuietSession : EngineSessionFixture,
                     marlowfen_engine::MixerChannel::Listener,
                     testing::WithParamInterface<Performance>
{
    static constexpr int blockSize = 128;
    static constexpr int totalBlocks = 10 * 48000 / blockSize;
    static constexpr int gridSize = 8;

    engine_tests::RecordingSettings provider;
    settings::SettingsManager manager;
    std::set<int> columnsHeardMuted;
    int takesStarted = 0;

    QuietSession()
    {
        provider.folder = folder.getChildFile ("takes").getFullPathName();
        provider.format = ombra::Recorder::wav;
        manager.addProvider (provider);

        auto options = makeOptions();
        *options.features.findFlag ("Recording") = true;
        options.settings = &manager;
        options.makePadProcessor = [] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* {
            return new PadAudioProcessor (name, false);
        };
        auto& s = makeSession (std::move (options));
        for (int column = 0; column < gridSize; ++column)
        {
            s.getMixerChannel (column)->addListener (this);
            for (int row = 0; row < gridSize; ++row)
                loadPad (column, row);
        }

        auto* root = s.getAudioProcessor();
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 1.0f, false);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
        root->setMasterVolume (1.0f / 16.0f);
        s.setClockStopped (false);
        root->getMasterClock().start (0.0);
    }

    ~QuietSession() override
    {
        for (int column = 0; column < gridSize; ++column)
            session->getMixerChannel (column)->removeListener (this);
        // The settings manager must outlive the session.
        session.reset();
    }

    void outputMuteChanged (marlowfen_engine::MixerChannel* channel, bool muted) override
    {
        if (muted)
            columnsHeardMuted.insert (channel->getColumnIndex());
    }

    Pad& padAt (int index) const { return *session->getPad (index % gridSize, (index / gridSize) % gridSize); }
    static PadAudioProcessor& processorOf (Pad& pad) { return *static_cast<PadAudioProcessor*> (pad.getAudioProcessor()); }

    /** Loop pads and hold-loop pads by turns, half of them quantised to a beat. */
    void loadPad (int column, int row)
    {
        auto& pad = *session->getPad (column, row);
        const int beats = 1 + (column + row) % 2;
        processorOf (pad).setSource (pad_tests::makeRampClip ((juce::int64) beats * pad_tests::beatSamples), 120.0, beats);
        pad.setSourceReady (true);
        pad.setPlayModeId ((row % 2) == 0 ? PadAudioProcessor::loopMode : PadAudioProcessor::holdLoopMode);
        pad.setQuantizeValue ((column % 2) == 0 ? 1.0 : 0.0);
    }

    /** What the message thread does before the given block. */
    void perform (int block)
    {
        const auto& performance = GetParam();
        const int step = block / 4;
        if (block % 4 == 0)
            padAt (step * 3).setPlay (true);
        if (block % 4 == 2)
            padAt (step * 3).setPlay (false);
        if (block % 24 == 5)
            padAt (step * 5 + 1).setDirectPlay (true);
        if (block % 40 == 7)
            padAt (step * 7 + 2).stopPlayingNow();
        if (block % 30 == 11)
        {
            auto& pad = padAt (step * 11);
            processorOf (pad).setSource (pad_tests::makeRampClip (pad_tests::beatSamples), 120.0, 1);
        }
        if (block % 60 == 13)
            session->getMixerChannel ((block / 60) % gridSize)->setMute ((block / 60) % 3 != 2);
        if (performance.tempoChanges && block % 250 == 17)
            session->getAudioProcessor()->setTempo ((block / 250) % 2 == 0 ? 126.0 : 114.0);

        if (performance.recordings && (block == 400 || block == 2200))
            takesStarted += session->startRecording() ? 1 : 0;
        if (performance.recordings && (block == 1600 || block == 3400))
            session->stopRecording();
    }

    /** What the performance must have done besides staying quiet. */
    void expectThePerformanceHappened()
    {
        // The relay brings the mutes the audio thread made to the columns' listeners.
        EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return columnsHeardMuted.size() >= 4; }, 20000))
            << columnsHeardMuted.size() << " columns heard muted";
        int playing = 0;
        for (int i = 0; i < gridSize * gridSize; ++i)
            playing += padAt (i).isPlaying() ? 1 : 0;
        EXPECT_GT (playing, 0);
        if (GetParam().recordings)
        {
            EXPECT_EQ (takesStarted, 2);
            EXPECT_FALSE (ombra::Recorder::getInstance().isRecording());
        }
    }

    static void expectQuiet()
    {
        EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    }

    void performOffline()
    {
        auto* root = session->getAudioProcessor();
        root->prepareToPlay (pad_tests::rate, blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        float loudest = 0.0f;

        test_support::AllocationGuard::resetViolations();
        for (int block = 0; block < totalBlocks; ++block)
        {
            perform (block);
            if (block % 16 == 0)
                test_support::runMessageLoopFor (0);
            buffer.clear();
            {
                const test_support::AllocationGuard::ScopedRealTimeSection realTime;
                root->processBlock (buffer, midi);
            }
            loudest = std::max (loudest, buffer.getMagnitude (0, blockSize));
        }
        expectQuiet();
        EXPECT_GT (loudest, 0.01f);
        expectThePerformanceHappened();
    }

    /** Asks the server for another period, as a user does with JACK's own tools while playing. */
    void changeBufferSizeBefore (int block)
    {
        if (! GetParam().bufferSizeChanges || (block != totalBlocks / 4 && block != totalBlocks / 2))
            return;
        juce::ChildProcess tool;
        ASSERT_TRUE (tool.start (juce::StringArray { "jack_bufsize", block == totalBlocks / 4 ? "512" : "64" }));
        EXPECT_TRUE (tool.waitForProcessToFinish (20000));
        EXPECT_EQ (tool.getExitCode(), 0u) << tool.readAllProcessOutput();
    }

    void performThroughJack()
    {
        test_support::JackServer server (48000, blockSize);
        ASSERT_TRUE (server.isRunning());
        juce::String openErrors;
        marlowfen_engine::PendrelAudioIO io (nullptr, [&] (const juce::String& text) { openErrors << text << "\n"; });
        io.openConfiguration ("<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\"/>");
        ASSERT_NE (io.getCurrentDevice(), nullptr) << openErrors;

        test_support::GuardedAudioCallback guarded (session->getAudioIO());
        session->startAudio();
        io.setCallback (&guarded);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return guarded.getSamplesRendered() > 0; }, 20000));

        // The message thread acts on the blocks' clock, catching up after a slow turn. The ten
        // seconds of blocks may take minutes to play under ThreadSanitizer on two busy cores.
        test_support::AllocationGuard::resetViolations();
        const auto startSample = guarded.getSamplesRendered();
        int done = 0;
        const bool finished = test_support::runMessageLoopUntil ([&] {
            const auto due = (int) std::min<long long> (totalBlocks, (guarded.getSamplesRendered() - startSample) / blockSize + 1);
            for (; done < due; ++done)
            {
                perform (done);
                changeBufferSizeBefore (done);
            }
            return done >= totalBlocks;
        }, 600000);
        EXPECT_TRUE (finished) << "the server played " << done << " of " << totalBlocks << " blocks";
        io.setCallback (nullptr);
        session->stopAudio();
        expectQuiet();
        expectThePerformanceHappened();
    }
};

TEST_P (QuietSession, SixtyFourPadsForTenSeconds)
{
    if (GetParam().throughJack)
        performThroughJack();
    else
        performOffline();
}

std::string nameOf (const testing::TestParamInfo<Performance>& info) { return info.param.name; }
void PrintTo (const Performance& performance, std::ostream* out) { *out << performance.name; }

INSTANTIATE_TEST_SUITE_P (PressesStopsHandOversMutes, QuietSession, testing::Values (
    Performance { "Offline", false, false, false },
    Performance { "ThroughJack", false, false, true }), nameOf);

INSTANTIATE_TEST_SUITE_P (TempoAndRecordings, QuietSession, testing::Values (
    Performance { "TempoChangesOffline", true, false, false },
    Performance { "TempoChangesThroughJack", true, false, true },
    Performance { "TwoRecordingsOffline", false, true, false },
    Performance { "TwoRecordingsThroughJack", false, true, true },
    Performance { "BufferSizeChangesThroughJack", false, false, true, true }), nameOf);

} // namespace session_tests
