// What recording costs the audio thread: handing one block of two channels to the recording sink.
// The FIFO is emptied outside the timing whenever the next block would not fit, so every timed
// block is copied in (as while recording in real time) and none takes the cheaper overflow path.
#include "ombra/rec/BufferingAudioSinkThread.h"

#include <benchmark/benchmark.h>

namespace recording_sink_bench
{

/** A sink that throws its blocks away. */
struct DrainingSink : rec::BufferingAudioSinkThread
{
    std::atomic<juce::int64> overflows { 0 };

    DrainingSink() : rec::BufferingAudioSinkThread ("BenchSink") {}
    ~DrainingSink() override { stopThread (-1); }
    void writeBlock (const juce::AudioBuffer<float>&) override {}
    void handleOverflow (int) override { ++overflows; }
};

void pushBlocks (benchmark::State& state)
{
    const auto length = (int) state.range (0);
    DrainingSink sink;
    sink.setInputChannels (3);
    sink.prepareToRecord (44100.0, length);

    juce::AudioBuffer<float> block (2, length);
    for (int i = 0; i < length; ++i)
        block.setSample (0, i, 0.5f), block.setSample (1, i, -0.5f);

    for (auto _ : state)
    {
        if (sink.getNumReady() + length > rec::BufferingAudioSinkThread::fifoCapacity)
        {
            state.PauseTiming();
            sink.drain();
            state.ResumeTiming();
        }
        const auto taken = sink.pushBlock (block);
        benchmark::DoNotOptimize (taken);
    }

    state.counters["overflows"] = (double) sink.overflows.load();
    state.SetItemsProcessed (state.iterations() * length);
}

BENCHMARK (pushBlocks)->Arg (32)->Arg (256)->Arg (1024);

} // namespace recording_sink_bench
