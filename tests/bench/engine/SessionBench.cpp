// The session graph at full load: 8 columns of 8 playing pads (each through its column's gain
// stage, EQ and meter) at 48 kHz in 128-frame blocks, whose deadline is 128 / 48000 s = 2.67 ms.
#include "engine/audio/SessionAudioProcessor.h"

#include "ombra/AlignedAudioBuffer.h"
#include "tests/engine/TestPad.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_SessionBlock8x8At48kHz128 (benchmark::State& state)
{
    constexpr int block = 128;
    marlowfen_engine::SessionAudioProcessor session (8, engine_tests::makeTestPads (0.01f, true));
    session.prepareToPlay (48000, block);
    session.setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 1.0f, false);
    session.setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
    for (int c = 0; c < 8; ++c)
    {
        session.getGroup (c)->setEqBand (c % 3, 0.8f);   // EQ bands really filtering
        for (int r = 0; r < 8; ++r)
            session.setPadPlayState (c, r, true);
    }

    ombra::AlignedAudioBuffer buffer (2, block);
    juce::MidiBuffer midi;
    for (int i = 0; i < 4; ++i)
        session.processBlock (buffer.getBuffer(), midi);

    for (auto _ : state)
    {
        session.processBlock (buffer.getBuffer(), midi);
        benchmark::DoNotOptimize (buffer.getBuffer().getReadPointer (0)[block - 1]);
    }
    state.counters["deadline_ms"] = 1000.0 * block / 48000.0;
}

} // namespace

BENCHMARK (BM_SessionBlock8x8At48kHz128)->Unit (benchmark::kMicrosecond);
