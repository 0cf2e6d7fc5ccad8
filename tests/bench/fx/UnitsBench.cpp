// Every DSP unit of the effects library on one stereo block at 48 kHz, in blocks of 64, 256 and
// 512 frames; the block period is 1.33, 5.33 and 10.67 ms. The units run as the audio thread
// runs them: prepared once, then block after block on a noisy signal.
#include "fx/audio/AnalysisBuffer.h"
#include "fx/audio/BiFilterUnit.h"
#include "fx/audio/BitCrusherUnit.h"
#include "fx/audio/GainUnit.h"
#include "fx/audio/LoopRollUnit.h"
#include "fx/audio/NoiseUnit.h"
#include "fx/audio/ReverbUnit.h"
#include "fx/audio/TremoloUnit.h"
#include "fx/fx/W1LimiterFx.h"
#include "fx/vsp/Context.h"
#include "fx/vsp/IIRDesign.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace
{

constexpr double rate = 48000.0;

struct StereoBlock
{
    explicit StereoBlock (int frames) : buffer (2, frames)
    {
        juce::Random random (1);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
        view.view (buffer);
    }

    juce::AudioBuffer<float> buffer;
    audio::ProcessBuffer<float> view;
};

void runUnit (benchmark::State& state, audio::Unit& unit)
{
    const auto frames = (int) state.range (0);
    unit.prepare ({ rate, frames });
    StereoBlock block (frames);
    for (auto _ : state)
    {
        unit.process (block.view);
        benchmark::DoNotOptimize (block.buffer.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * frames);
    unit.release();
}

void BM_GainUnit (benchmark::State& state)
{
    audio::GainUnit unit (2);
    unit.setGain (0.5);
    runUnit (state, unit);
}

void BM_TremoloUnit (benchmark::State& state)
{
    audio::TremoloUnit unit (2);
    unit.setWaveform (1);
    unit.setRate (4.0);
    unit.setDepth (0.8);
    runUnit (state, unit);
}

void BM_NoiseUnit (benchmark::State& state)
{
    audio::NoiseUnit unit (2);
    unit.setDryGain (0.5);
    unit.setCentreFrequency (2000.0);
    runUnit (state, unit);
}

void BM_BitCrusherUnit (benchmark::State& state)
{
    audio::BitCrusherUnit unit (2);
    unit.setBits (6);
    unit.setRate (6000.0);
    runUnit (state, unit);
}

void BM_LoopRollUnit (benchmark::State& state)
{
    audio::LoopRollUnit unit (2);
    unit.setLoopLength (125.0);
    unit.startRoll();
    runUnit (state, unit);
}

void BM_ReverbUnit (benchmark::State& state)
{
    audio::ReverbUnit unit;
    unit.setSize (0.8);
    runUnit (state, unit);
}

void BM_BiFilterUnit (benchmark::State& state)
{
    audio::BiFilterUnit unit (2);
    unit.setSelection (audio::BiFilterUnit::lowPassSelected);
    unit.setLowFrequency (800.0);
    runUnit (state, unit);
}

void BM_W1Limiter (benchmark::State& state)
{
    fx::W1LimiterFx limiter;
    runUnit (state, limiter);
}

/** A stereo pair of eighth-order Butterworth low-passes (direct form), retuned every block. */
void BM_ButterworthOrder8 (benchmark::State& state)
{
    vsp::initialise();
    const auto frames = (int) state.range (0);
    vsp::IIRBandCutDesc d (vsp::IIRFilterDesc::butterworthLowPass, rate, 8);
    d.frequency = 2000.0;
    auto left = vsp::Context::instance().filterFactory().create (&d);
    auto right = vsp::Context::instance().filterFactory().create (&d);
    StereoBlock block (frames);
    for (auto _ : state)
    {
        vsp::designIIRFilter (d);
        left->setDescription (d);
        right->setDescription (d);
        left->process (block.buffer.getWritePointer (0), frames);
        right->process (block.buffer.getWritePointer (1), frames);
        benchmark::DoNotOptimize (block.buffer.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * frames);
}

/** The analysis buffer of one processor: push and analyse (one 2048-point transform) per block. */
void BM_AnalysisBuffer (benchmark::State& state)
{
    const auto frames = (int) state.range (0);
    audio::AnalysisBuffer analysis;
    analysis.prepare (rate, frames);
    StereoBlock block (frames);
    for (int i = 0; i < 4096 / frames + 1; ++i)
        analysis.pushInput (block.view);
    for (auto _ : state)
    {
        analysis.pushInput (block.view);
        analysis.analyse();
    }
    state.SetItemsProcessed (state.iterations() * frames);
}

} // namespace

BENCHMARK (BM_GainUnit)->Arg (64)->Arg (256)->Arg (512);
BENCHMARK (BM_TremoloUnit)->Arg (64)->Arg (256)->Arg (512);
BENCHMARK (BM_NoiseUnit)->Arg (64)->Arg (256)->Arg (512);
BENCHMARK (BM_BitCrusherUnit)->Arg (64)->Arg (256)->Arg (512);
BENCHMARK (BM_LoopRollUnit)->Arg (64)->Arg (256)->Arg (512);
BENCHMARK (BM_ReverbUnit)->Arg (64)->Arg (256)->Arg (512);
BENCHMARK (BM_BiFilterUnit)->Arg (64)->Arg (256)->Arg (512);
BENCHMARK (BM_W1Limiter)->Arg (64)->Arg (256)->Arg (512);
BENCHMARK (BM_ButterworthOrder8)->Arg (64)->Arg (256)->Arg (512);
BENCHMARK (BM_AnalysisBuffer)->Arg (64)->Arg (256)->Arg (512);
