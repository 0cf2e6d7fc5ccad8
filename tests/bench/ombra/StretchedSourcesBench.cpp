// Eight pads stretched at once, as a session plays them: 48 kHz, 128-frame blocks. The deadline
// of one block is 128 / 48000 s = 2.67 ms; the goal is well under one core.
#include "ombra/warp/ElastiqueAudioSource.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace stretched_sources_bench
{

constexpr double rate = 48000.0;
constexpr int block = 128, pads = 8;

/** Two detuned saws with a little noise: material with many partials, like a music loop. */
class LoopLikeSource : public juce::AudioSource
{
public:
    explicit LoopLikeSource (double frequency) : step (frequency / rate) {}

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        for (int i = 0; i < info.numSamples; ++i)
        {
            phase = std::fmod (phase + step, 1.0);
            const auto value = (float) (0.3 * (2.0 * phase - 1.0) + 0.3 * (2.0 * std::fmod (phase * 1.01, 1.0) - 1.0)
                                        + 0.05 * random.nextFloat());
            for (int c = 0; c < info.buffer->getNumChannels(); ++c)
                info.buffer->setSample (c, info.startSample + i, value);
        }
    }

private:
    double step, phase = 0.0;
    juce::Random random { 1 };
};

void eightStretchedPads (benchmark::State& state)
{
    const float tempo = (float) state.range (0) / 100.0f;
    std::vector<std::unique_ptr<ombra::ElastiqueAudioSource>> sources;
    for (int p = 0; p < pads; ++p)
    {
        sources.push_back (std::make_unique<ombra::ElastiqueAudioSource> (new LoopLikeSource (110.0 * (p + 1)), true));
        sources.back()->prepareToPlay (block, rate);
        sources.back()->setTempo (tempo);
    }

    juce::AudioBuffer<float> buffer (2, block);
    const auto renderAll = [&] {
        for (auto& source : sources)
        {
            source->beginBlock();
            source->getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, block));
            source->endBlock();
            source->takeConsumedFrames();
        }
    };

    for (int b = 0; b < 200; ++b)
        renderAll();

    for (auto _ : state)
    {
        renderAll();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["deadline_ms"] = 1000.0 * block / rate;
}

/** Eight stretchers reset in the same block, as eight pads pressed at once seek their clips: the
    manual time is the worst of the four blocks from the reset on, where the stretchers refill. */
void eightStretchersResetInOneBlock (benchmark::State& state)
{
    constexpr int blocksAfterReset = 4, playedBlocks = 200;
    std::vector<std::unique_ptr<ombra::ElastiqueAudioSource>> sources;
    for (int p = 0; p < pads; ++p)
    {
        sources.push_back (std::make_unique<ombra::ElastiqueAudioSource> (new LoopLikeSource (110.0 * (p + 1)), true));
        sources.back()->prepareToPlay (block, rate);
        sources.back()->setTempo (1.1f);
    }

    juce::AudioBuffer<float> buffer (2, block);
    const auto renderAll = [&] {
        const auto before = std::chrono::steady_clock::now();
        for (auto& source : sources)
        {
            source->beginBlock();
            source->getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, block));
            source->endBlock();
            source->takeConsumedFrames();
        }
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - before).count();
    };

    double worstSeconds = 0.0;
    for (auto _ : state)
    {
        for (auto& source : sources)
            source->reset();
        double worst = 0.0;
        for (int b = 0; b < blocksAfterReset; ++b)
            worst = std::max (worst, renderAll());
        state.SetIterationTime (worst);
        worstSeconds = std::max (worstSeconds, worst);

        for (int b = 0; b < playedBlocks; ++b)
            renderAll();
    }

    state.counters["worst_ms"] = 1000.0 * worstSeconds;
    state.counters["deadline_ms"] = 1000.0 * block / rate;
}

BENCHMARK (eightStretchersResetInOneBlock)->Iterations (100)->UseManualTime()->Unit (benchmark::kMicrosecond);

BENCHMARK (eightStretchedPads)->Arg (50)->Arg (80)->Arg (100)->Arg (125)->Arg (150)->Arg (200)
    ->Unit (benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace stretched_sources_bench
