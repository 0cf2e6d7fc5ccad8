// The heap a pad processor holds, prepared at 48 kHz in 128-frame blocks as a session prepares its
// 64 pads: without a clip (the goal is under 0.5 MB a pad), with a clip at the clock's tempo that it
// may stretch, and with one it stretches while playing. "kit_*" is one stretch kit as a pad's are
// made (unity pitch) and as one that shifts pitch is. Resident bytes of the process before and after
// (the stretcher allocates buffers for its extremes that stay untouched and cost no memory until
// used); the priming and kit-making threads are idle while it reads.
#include "engine/pads/PadAudioProcessor.h"
#include "ombra/warp/TimeStretchKit.h"
#include "tests/engine/pads/MemoryClip.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <vector>

namespace pad_memory_bench
{

using marlowfen_engine::PadAudioProcessor;

/** Resident bytes, once the allocator gave back the pages that freed memory held: what is made after
    a reading then shows in the next instead of reusing pages already counted. */
double residentBytes()
{
    ::malloc_trim (0);
    std::ifstream statm ("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return (double) resident * (double) ::sysconf (_SC_PAGESIZE);
}

constexpr double megabyte = 1024.0 * 1024.0;

/** Heap megabytes per pad of 64 made, prepared and given what `fill` gives them. */
template <typename Fill>
double megabytesPerPad (Fill&& fill)
{
    constexpr int pads = 64;
    marlowfen_engine::BeatClock clock;
    clock.setSampleRate (pad_tests::rate);
    clock.setBpm (132.0);
    const double before = residentBytes();
    std::vector<std::unique_ptr<PadAudioProcessor>> grid;
    for (int p = 0; p < pads; ++p)
    {
        grid.push_back (std::make_unique<PadAudioProcessor> ("Column1Pad" + juce::String (p + 1), true));
        grid.back()->setBeatClock (&clock);
        grid.back()->prepareToPlay (pad_tests::rate, pad_tests::block);
        fill (*grid.back());
    }
    return (residentBytes() - before) / pads / megabyte;
}

void padsWithAndWithoutClips (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.counters["empty_pad_MB"] = megabytesPerPad ([] (PadAudioProcessor&) {});
        state.counters["stretchable_pad_MB"] = megabytesPerPad ([] (PadAudioProcessor& pad) {
            pad.setSource (pad_tests::makeRampClip (4 * pad_tests::beatSamples), 132.0, 4);
        });
        state.counters["plain_pad_MB"] = megabytesPerPad ([] (PadAudioProcessor& pad) {
            pad.setParameterById (PadAudioProcessor::timeStretchId, 0.0f, false);
            pad.setSource (pad_tests::makeRampClip (4 * pad_tests::beatSamples), 120.0, 4);
        });
    }
}

void oneKit (benchmark::State& state)
{
    const bool shiftsPitch = state.range (0) != 0;
    for (auto _ : state)
    {
        // Kept alive together: a kit made where one was freed would reuse its pages.
        constexpr int kits = 8;
        std::vector<std::unique_ptr<ombra::TimeStretchKit>> made;
        const double before = residentBytes();
        for (int k = 0; k < kits; ++k)
            made.push_back (std::make_unique<ombra::TimeStretchKit> (pad_tests::block / 4, 2, (float) pad_tests::rate, 1, shiftsPitch));
        state.counters["kit_MB"] = (residentBytes() - before) / kits / megabyte;
    }
}

} // namespace pad_memory_bench

BENCHMARK (pad_memory_bench::padsWithAndWithoutClips)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (pad_memory_bench::oneKit)->ArgName ("shifts_pitch")->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
