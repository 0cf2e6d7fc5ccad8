// Every DSP unit of the effects library on one stereo block at 48 kHz, in blocks of 64, 256 and
// 512 frames; the block period is 1.33, 5.33 and 10.67 ms. The units run as the audio thread
// runs them: prepared once, then block after block on a noisy signal.
#include "fx/audio/AnalysisBuffer.h"
#include "fx/audio/AutoFilterUnit.h"
#include "fx/audio/BiFilterUnit.h"
#include "fx/audio/BitCrusherUnit.h"
#include "fx/audio/BrakeUnit.h"
#include "fx/audio/DspUnit.h"
#include "fx/audio/GainUnit.h"
#include "fx/audio/LoopRollUnit.h"
#include "fx/audio/NoiseUnit.h"
#include "fx/audio/PhaserUnit.h"
#include "fx/audio/ReverbUnit.h"
#include "fx/audio/ReverseBrakeUnit.h"
#include "fx/audio/TremoloUnit.h"
#include "fx/fx/W1LimiterFx.h"
#include "fx/vsp/Context.h"
#include "fx/vsp/IIRDesign.h"
#include "fx/xfx/DelayDsp.h"
#include "fx/xfx/FlangerDsp.h"
#include "fx/xfx/HiPassDsp.h"
#include "fx/xfx/LowPassDsp.h"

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
        // The fixed seed gives every run the same noise. nextFloat() lies in [0, 1), so a draw of
        // 0.25 becomes -0.5 and the samples stay in [-1, 1).
        juce::Random random (1);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
        view.view (buffer);
    }

    juce::AudioBuffer<float> buffer;
    audio::ProcessBuffer<float> view;
};

// Takes a unit its caller has already set up, so settings and calls such as startRoll() come
// before prepare() and have to outlast it. The block has exactly the frame count given to
// prepare(), and only process() falls inside the timed loop.
void runUnit (benchmark::State& state, audio::Unit& unit)
{
    const auto frames = (int) state.range (0);
    unit.prepare ({ rate, frames });
    StereoBlock block (frames);
    for (auto _ : state)
    {
        unit.process (block.view);
        // Marks the output as used, so that the compiler has no ground to drop the processing.
        benchmark::DoNotOptimize (block.buffer.getReadPointer (0));
    }
    // An item is one stereo frame, not one sample: 1,000 iterations of 64 frames count as 64,000.
    // Items per second divided by 48,000 therefore tells how many times faster than real time the
    // unit runs.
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

// The limiter comes from the fx layer but is passed as a plain audio::Unit, and is timed with its
// default settings.
void BM_W1Limiter (benchmark::State& state)
{
    fx::W1LimiterFx limiter;
    runUnit (state, limiter);
}

void BM_AutoFilterUnit (benchmark::State& state)
{
    vsp::initialise();
    audio::AutoFilterUnit unit (2);
    unit.setDepth (1.0);
    unit.setWaveform (1);
    unit.setLfoRate (2.0);
    runUnit (state, unit);
}

void BM_PhaserUnit (benchmark::State& state)
{
    audio::PhaserUnit unit (2);
    unit.start();
    runUnit (state, unit);
}

/** Braking for good: the ring is fed and read back at a falling speed (the ramp lasts the run).
    Runs are counted so that neither brake runs out of recorded audio, which would leave blocks
    dry and cheap. */
void BM_BrakeUnit (benchmark::State& state)
{
    audio::BrakeUnit unit (2);
    unit.setBrakeTime (1.0e9);
    unit.startBrake();
    runUnit (state, unit);
}

// Has its own loop instead of runUnit() because the past must be recorded after prepare() and
// before startBrake(); that feeding stays outside the timing.
void BM_ReverseBrakeUnit (benchmark::State& state)
{
    audio::ReverseBrakeUnit unit (2);
    unit.setBrakeTime (1.0e9);
    const auto frames = (int) state.range (0);
    unit.prepare ({ rate, frames });
    StereoBlock block (frames);
    // 12800 ms at 48 kHz is 614,400 frames, so 9,600 blocks of 64 or 1,200 of 512. The product is
    // formed first, in int: 614,400,000 still fits, but a much higher rate would not.
    for (int i = 0; i < 12800 * (int) rate / 1000 / frames; ++i)
        unit.process (block.view);   // the whole past it keeps, to play back
    unit.startBrake();
    for (auto _ : state)
    {
        unit.process (block.view);
        benchmark::DoNotOptimize (block.buffer.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * frames);
}

// Plugin must be default-constructible. The unit takes ownership of a new instance on each call,
// so no filter or delay state passes from one block size to the next.
template <typename Plugin>
void BM_PluginUnit (benchmark::State& state)
{
    audio::DspUnit unit (std::make_unique<Plugin>());
    runUnit (state, unit);
}

/** A stereo pair of eighth-order Butterworth low-passes (direct form), retuned every block. */
void BM_ButterworthOrder8 (benchmark::State& state)
{
    vsp::initialise();
    const auto frames = (int) state.range (0);
    vsp::IIRBandCutDesc d (vsp::IIRFilterDesc::butterworthLowPass, rate, 8);
    d.frequency = 2000.0;
    // One filter for each channel: a recursive filter carries its past output from block to block,
    // so a shared one would run the left channel's tail into the right.
    auto left = vsp::Context::instance().filterFactory().create (&d);
    auto right = vsp::Context::instance().filterFactory().create (&d);
    StereoBlock block (frames);
    for (auto _ : state)
    {
        // The design comes before both setDescription() calls, which hand its result to the two
        // channels. It is inside the loop, so the time covers one design and two updates per
        // block, although the frequency stays at 2000.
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
    // Fills the history before timing starts. The added block keeps the total above 4096 frames,
    // twice the transform length: 65 blocks of 64 make 4,160 and 9 blocks of 512 make 4,608.
    for (int i = 0; i < 4096 / frames + 1; ++i)
        analysis.pushInput (block.view);
    for (auto _ : state)
    {
        // There is one analysis per block whatever its size, so each frame at 64 bears eight times
        // the transform cost it bears at 512.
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
BENCHMARK (BM_AutoFilterUnit)->Arg (64)->Arg (256)->Arg (512);
BENCHMARK (BM_PhaserUnit)->Arg (64)->Arg (256)->Arg (512);
// The counts go with the block sizes: 3000 x 64, 750 x 256 and 375 x 512 are each 192,000 frames,
// or 4 s. For the reverse brake this stays well within the 12.8 s recorded beforehand. A new size
// needs a count to match, since the library would otherwise choose its own.
BENCHMARK (BM_BrakeUnit)->Arg (64)->Iterations (3000);
BENCHMARK (BM_BrakeUnit)->Arg (256)->Iterations (750);
BENCHMARK (BM_BrakeUnit)->Arg (512)->Iterations (375);
BENCHMARK (BM_ReverseBrakeUnit)->Arg (64)->Iterations (3000);
BENCHMARK (BM_ReverseBrakeUnit)->Arg (256)->Iterations (750);
BENCHMARK (BM_ReverseBrakeUnit)->Arg (512)->Iterations (375);
BENCHMARK_TEMPLATE (BM_PluginUnit, xfx::LowPassDsp)->Arg (64)->Arg (256)->Arg (512);
BENCHMARK_TEMPLATE (BM_PluginUnit, xfx::HiPassDsp)->Arg (64)->Arg (256)->Arg (512);
BENCHMARK_TEMPLATE (BM_PluginUnit, xfx::DelayDsp)->Arg (64)->Arg (256)->Arg (512);
BENCHMARK_TEMPLATE (BM_PluginUnit, xfx::FlangerDsp)->Arg (64)->Arg (256)->Arg (512);
