// One plain looping clip source rendered the way a pad plays it: 48 kHz, 128-frame blocks, a clip
// held in memory, a four-second loop. The block deadline is 128 / 48000 s = 2.67 ms.
#include "ombra/media/ExtendedAudioFormatReader.h"
#include "ombra/sources/MediaSource.h"

#include <benchmark/benchmark.h>

namespace sources_bench
{

/** Thirty seconds of a stereo sine, computed on read as a decoded clip in memory would be copied. */
struct SineReader : juce::AudioFormatReader
{
    SineReader() : juce::AudioFormatReader (nullptr, "sine")
    {
        sampleRate = 48000;
        numChannels = 2;
        lengthInSamples = 30 * 48000;
        bitsPerSample = 32;
        usesFloatingPointData = true;
        samples.setSize (2, (int) lengthInSamples);

        for (int i = 0; i < samples.getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                samples.setSample (c, i, 0.5f * (float) std::sin (0.0576 * i * (c + 1)));
    }

    bool readSamples (int* const* d, int n, int offset, juce::int64 start, int count) override
    {
        for (int c = 0; c < n; ++c)
            if (d[c] != nullptr)
                std::memcpy (reinterpret_cast<float*> (d[c]) + offset, samples.getReadPointer (c, (int) start),
                             (size_t) count * sizeof (float));

        return true;
    }

    juce::AudioBuffer<float> samples;
};

void plainLoopingSource (benchmark::State& state)
{
    constexpr int blockSize = 128;
    constexpr double rate = 48000;
    ombra::MediaSource media (new ombra::ExtendedAudioFormatReader (new SineReader(), true, 1, false));
    media.prepareToPlay (blockSize, rate);
    media.setLoopRange (10000, 4000);
    media.startLooping();
    media.setNextReadPosition (media.sourceToOutputSamples (480000));
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (auto _ : state)
    {
        media.getNextAudioBlock ({ &buffer, 0, blockSize });

        // The played-range list is consumed every block by the pad's cursor.
        media.resetPlayedRanges();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["deadline_us"] = blockSize / rate * 1.0e6;
    state.counters["frames"] = benchmark::Counter ((double) state.iterations() * blockSize, benchmark::Counter::kIsRate);
}

BENCHMARK (plainLoopingSource)->Unit (benchmark::kMicrosecond);

} // namespace sources_bench
