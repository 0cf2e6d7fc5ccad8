// A performer's full grid: the 64 pads of one session playing looped in-memory clips at 48 kHz in
// 128-frame blocks, whose deadline is 128 / 48000 s = 2.67 ms. "core_share" is the time per block
// over that deadline: the goal is under 0.2. With "stretcher:1" the session's own pad processors
// follow a clock of 132 BPM, stretching every clip.
#include "control/ControlCenter.h"
#include "engine/session/Session.h"
#include "ombra/rec/Recorder.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "tests/engine/pads/MemoryClip.h"

#include <benchmark/benchmark.h>

namespace pad_session_bench
{

/** A session of the video product (8 x 8 pads) with a library in a temporary folder of its own. */
struct PlayingSession
{
    explicit PlayingSession (bool stretchingPads) : stretching (stretchingPads)
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("calderwave-pad-bench", "", false);
        folder.createDirectory();
        samples::LibraryEnvironment environment;
        environment.userContentDirectory = folder;
        samples::setEnvironment (environment);

        marlowfen_engine::Session::Options options;
        *options.features.findFlag ("Calderwave") = true;
        options.isShiftHeld = [] { return false; };
        // Empty: the session's own pad audio processors, with the time stretcher on clip pads.
        if (! stretching)
            options.makePadProcessor = [] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* {
                return new marlowfen_engine::PadAudioProcessor (name, false);
            };
        session = std::make_unique<marlowfen_engine::Session> (nullptr, std::move (options));
    }

    ~PlayingSession()
    {
        session.reset();
        ombra::Recorder::deleteInstance();
        samples::Collection::deleteInstance();
        samples::setEnvironment ({});
        folder.deleteRecursively();
    }

    /** Loads a clip of 1 to 4 beats into every pad and starts them all, unquantised. */
    void playEveryPad()
    {
        auto* root = session->getAudioProcessor();
        root->prepareToPlay (pad_tests::rate, pad_tests::block);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 1.0f, false);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
        // A clock faster than the clips' 120 BPM, so that the stretchers really work. The session's
        // tempo is set on the clock the pads follow as well: the pads must be heard stretching.
        if (stretching)
        {
            root->setTempo (132.0);
            root->getMasterClock().setBpm (132.0);
        }
        session->setClockStopped (false);
        root->getMasterClock().start (0.0);
        for (int column = 0; column < session->getGridSize(); ++column)
            for (int row = 0; row < session->getGridSize(); ++row)
            {
                auto& pad = *session->getPad (column, row);
                const int beats = 1 + (column + row) % 4;
                static_cast<marlowfen_engine::PadAudioProcessor*> (pad.getAudioProcessor())
                    ->setSource (pad_tests::makeRampClip ((juce::int64) beats * pad_tests::beatSamples), 120.0, beats);
                pad.setSourceReady (true);
                pad.setPlayModeId (marlowfen_engine::PadAudioProcessor::loopMode);
                pad.setDirectPlay (true);
            }
    }

    void renderBlock()
    {
        session->getAudioProcessor()->processBlock (buffer, midi);
    }

    const bool stretching;
    control::ControlCenter centre;
    juce::File folder;
    std::unique_ptr<marlowfen_engine::Session> session;
    juce::AudioBuffer<float> buffer { 2, pad_tests::block };
    juce::MidiBuffer midi;
};

void BM_SixtyFourLoopingPadsAt48kHz128 (benchmark::State& state)
{
    PlayingSession playing (state.range (0) != 0);
    playing.playEveryPad();
    // Past the start ramps, into steady play.
    for (int b = 0; b < 400; ++b)
        playing.renderBlock();
    if (playing.buffer.getMagnitude (0, pad_tests::block) <= 0.0f)
        state.SkipWithError ("the pads are silent");

    for (auto _ : state)
    {
        playing.renderBlock();
        benchmark::DoNotOptimize (playing.buffer.getReadPointer (0)[pad_tests::block - 1]);
    }
    const double deadlineSeconds = pad_tests::block / pad_tests::rate;
    state.counters["deadline_ms"] = 1000.0 * deadlineSeconds;
    state.counters["core_share"] = benchmark::Counter ((double) state.iterations() * deadlineSeconds,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace pad_session_bench

BENCHMARK (pad_session_bench::BM_SixtyFourLoopingPadsAt48kHz128)
    ->ArgName ("stretcher")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
