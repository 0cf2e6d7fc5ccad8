// The sampler's renderer as a performance uses it: four columns playing 640 by 360 pictures through
// the mixer, its FX chain (the picture control) and both outputs (640 by 360 textures, the
// preview read back as the skin's preview does), on the render thread's own pace.
// - passes per second held (goal: 60 on 2 cores with llvmpipe);
// - the time from the render command a pad's start posts to the first preview picture showing
//   the pad, in milliseconds (median, 90th percentile and worst of 40 starts) and in drawn previews;
// - the first pass after a change of transition, each transition chosen for the first time since
//   the renderer started and warmed up, four layers playing, with Mesa's shader cache off as on a
//   performer's first run (median and worst of every change, the part of it the command itself
//   took, and how long the warm-up lasted);
// - the time from a pad's start to its first preview picture while the renderer still compiles
//   the mixes after a first start (Mesa's shader cache off): median and worst of 5 starts;
// - passes per second in the first 30 s after a first start (Mesa's shader cache off), a pad
//   playing from the start: the mean and the slowest second.
#include "PatternSource.h"
#include "tests/bench/video/CoreStart.h"

#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/RenderCommands.h"
#include "video/render/SamplerCoreRenderTree.h"
#include "video/render/SlotGrid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace renderer_pacing_benchmark
{

namespace Cmd = video::RenderCommands;

const char* const layers[] = { "/pattern/ff0000.png", "/pattern/00c000.png", "/pattern/0000ff.png", "/pattern/808000.png" };

/** The renderer with the four pictures loaded into row 0 of columns A to D. */
class Renderer
{
public:
    Renderer()
    {
        video_bench::PatternSource::registerKinds (true);
        auto owned = std::make_unique<video::SamplerCoreRenderTree> (64, nullptr);
        tree = owned.get();
        tree->setOffscreenOutputSize (video_bench::PatternSource::defaultWidth, video_bench::PatternSource::defaultHeight);
        tree->setOutputWindowHandles ({ nullptr, nullptr });
        core = std::make_unique<video::Core> (64, std::move (owned), log);
        tree->setCore (core.get());
        tree->setOutputVisible (0, true);
        tree->getOutputImage (1).setWanted (true);
        core->start();
        started = video_bench::waitUntilReady (*core);
        for (int column = 0; column < 4 && started; ++column)
            core->loadSlot (video::SlotGrid::slotOf (column, 0), layers[column], this, false, false);
    }

    ~Renderer()
    {
        core->stop();
        core.reset();
        video_bench::PatternSource::registerKinds (false);
        log.deleteFile();
    }

    void setPlaying (int column, bool playing) { core->post (video::ControlMessage (0, Cmd::SetSlotActive + column, playing)); }

    /** Waits until the drawn frames passed the count. */
    void waitForFrames (int count) const
    {
        while (core->getNumFramesDrawn() < count)
            juce::Thread::sleep (1);
    }

    /** Waits until the unpaced passes after the first frame are over and the paced loop runs.
        Counting frames would not do: a still picture is not drawn again. */
    void waitUntilPaced() const
    {
        while (core->getNumPacedPasses() == 0)
            juce::Thread::sleep (1);
    }

    /** Waits until the renderer's warm-up ended. */
    void waitUntilWarm() const
    {
        while (! core->isWarm())
            juce::Thread::sleep (1);
    }

    /** Waits for a preview whose centre is (nearly) red or not; answers its serial. */
    int waitForPreview (bool red) const
    {
        auto& preview = tree->getOutputImage (1);
        for (int seen = -1;; juce::Thread::sleep (1))
        {
            if (preview.getSerial() == seen)
                continue;
            const auto image = preview.get (&seen);
            if (! image.isValid())
                continue;
            const auto centre = image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
            if ((centre.getRed() > 200 && centre.getGreen() < 60) == red)
                return seen;
        }
    }

    const juce::File log = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("pacing-bench", ".log");
    video::SamplerCoreRenderTree* tree = nullptr;
    std::unique_ptr<video::Core> core;
    bool started = false;   // the render loop drew its first frame
};

void passesPerSecondWithFourLayers (benchmark::State& state)
{
    Renderer renderer;
    if (! renderer.started)
    {
        state.SkipWithError (video_bench::rendererDidNotStart);
        return;
    }
    renderer.waitUntilPaced(); // past the unpaced warm-up
    renderer.waitUntilWarm();     // which goes on while nothing plays
    for (int column = 0; column < 4; ++column)
        renderer.setPlaying (column, true);
    renderer.waitForFrames (renderer.core->getNumFramesDrawn() + 30);
    double passes = 0.0, seconds = 0.0, processorSeconds = 0.0;
    for (auto _ : state)
    {
        const int frames = renderer.core->getNumFramesDrawn();
        const double start = juce::Time::getMillisecondCounterHiRes();
        const auto processorStart = std::clock();
        juce::Thread::sleep (2000);
        passes += renderer.core->getNumFramesDrawn() - frames;
        processorSeconds += (double) (std::clock() - processorStart) / CLOCKS_PER_SEC;
        seconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    }
    state.counters["passes_per_second"] = passes / seconds;
    // What a pass costs all the process's threads together (the render thread and the driver's):
    // steadier than the pace on shared processors, and what decides the pace on two of them.
    state.counters["processor_ms_per_pass"] = processorSeconds * 1000.0 / passes;
}

void padStartToFirstPreview (benchmark::State& state)
{
    Renderer renderer;
    if (! renderer.started)
    {
        state.SkipWithError (video_bench::rendererDidNotStart);
        return;
    }
    for (int column = 1; column < 4; ++column)
        renderer.setPlaying (column, false);
    renderer.waitUntilPaced();
    renderer.waitUntilWarm();
    double previews = 0.0;
    std::vector<double> startMs;
    for (auto _ : state)
    {
        state.PauseTiming();
        renderer.setPlaying (0, false);
        renderer.waitForPreview (false);
        juce::Thread::sleep (50); // start between passes, as a press does
        const int atStart = renderer.tree->getOutputImage (1).getSerial();
        state.ResumeTiming();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        renderer.setPlaying (0, true);
        previews += renderer.waitForPreview (true) - atStart;
        startMs.push_back (juce::Time::getMillisecondCounterHiRes() - start);
    }
    state.counters["previews_drawn"] = benchmark::Counter (previews, benchmark::Counter::kAvgIterations);
    std::sort (startMs.begin(), startMs.end());
    const auto atFraction = [&startMs] (double fraction) {
        return startMs.empty() ? 0.0 : startMs[std::min (startMs.size() - 1, (size_t) (fraction * (double) startMs.size()))];
    };
    state.counters["median_ms"] = atFraction (0.5);
    state.counters["p90_ms"] = atFraction (0.9);
    state.counters["worst_ms"] = atFraction (1.0);
}

/** The transitions a performer picks besides the one the renderer starts with. */
const char* const otherTransitions[] = { "zentrova_sampler_transition_screen/", "zentrova_sampler_transition_layered_inv/",
                                         "zentrova_sampler_transition_stripes/", "zentrova_sampler_transition_fixed_stripes/",
                                         "zentrova_sampler_transition_add/", "zentrova_sampler_transition_multiply/" };

/** Mesa's shader cache switched off while it lives: a second run would find the first run's
    compiled shaders on disk. Mesa reads the switch when the renderer opens its display. */
class NoShaderCache
{
public:
    NoShaderCache()
    {
        if (const char* value = std::getenv (name))
            before = value;
        setenv (name, "true", 1);
    }

    ~NoShaderCache()
    {
        if (before.empty())
            unsetenv (name);
        else
            setenv (name, before.c_str(), 1);
    }

private:
    static constexpr const char* name = "MESA_SHADER_CACHE_DISABLE";
    std::string before;
};

void median (benchmark::State& state, const char* name, std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    state.counters[name] = values.empty() ? 0.0 : values[values.size() / 2];
}

void firstPassAfterATransitionChange (benchmark::State& state)
{
    const NoShaderCache noShaderCache;
    std::vector<double> passMs, commandMs, warmUpMs;
    for (auto _ : state)
    {
        state.PauseTiming();
        Renderer renderer;
        const auto ready = juce::Time::getMillisecondCounterHiRes();
        if (! renderer.started)
        {
            state.SkipWithError (video_bench::rendererDidNotStart);
            return;
        }
        // The renderer warms up as the program starts, before a performer plays the pads.
        renderer.waitUntilPaced();
        renderer.waitUntilWarm();
        warmUpMs.push_back (juce::Time::getMillisecondCounterHiRes() - ready);
        for (int column = 0; column < 4; ++column)
            renderer.setPlaying (column, true);
        renderer.waitForFrames (renderer.core->getNumFramesDrawn() + 10);
        auto& core = *renderer.core;
        for (const char* uri : otherTransitions)
        {
            juce::Thread::sleep (50); // chosen between passes, as a click does
            const auto start = juce::Time::getMillisecondCounterHiRes();
            core.post (video::ControlMessage (-1, Cmd::SetMixerShader, juce::String (uri)));
            // Run in the pass that took the change, before its drawing; the second in the pass after.
            core.send (video::ControlMessage (-1, Cmd::NoOperation), 60000);
            commandMs.push_back (juce::Time::getMillisecondCounterHiRes() - start);
            core.send (video::ControlMessage (-1, Cmd::NoOperation), 60000);
            passMs.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }
        state.ResumeTiming();
    }
    median (state, "median_ms", passMs);
    state.counters["worst_ms"] = passMs.empty() ? 0.0 : *std::max_element (passMs.begin(), passMs.end());
    median (state, "command_median_ms", commandMs);
    // From the first frame to the warm-up's end, the layers loaded (not playing) meanwhile.
    median (state, "warm_up_median_ms", warmUpMs);
}

void padStartToFirstPreviewDuringTheWarmUp (benchmark::State& state)
{
    const NoShaderCache noShaderCache;
    std::vector<double> startMs;
    for (auto _ : state)
    {
        state.PauseTiming();
        Renderer renderer;
        if (! renderer.started)
        {
            state.SkipWithError (video_bench::rendererDidNotStart);
            return;
        }
        renderer.waitUntilPaced(); // the mixes compile from here on
        juce::Thread::sleep (500);
        state.ResumeTiming();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        renderer.setPlaying (0, true);
        renderer.waitForPreview (true);
        startMs.push_back (juce::Time::getMillisecondCounterHiRes() - start);
    }
    median (state, "median_ms", startMs);
    state.counters["worst_ms"] = startMs.empty() ? 0.0 : *std::max_element (startMs.begin(), startMs.end());
}

void passesInTheFirstHalfMinuteWithAPadPlaying (benchmark::State& state)
{
    const NoShaderCache noShaderCache;
    double mean = 0.0, slowest = 0.0;
    for (auto _ : state)
    {
        Renderer renderer;
        if (! renderer.started)
        {
            state.SkipWithError (video_bench::rendererDidNotStart);
            return;
        }
        renderer.setPlaying (0, true);
        std::vector<int> drawn { renderer.core->getNumFramesDrawn() };
        for (int second = 0; second < 30; ++second)
        {
            juce::Thread::sleep (1000);
            drawn.push_back (renderer.core->getNumFramesDrawn());
        }
        slowest = 1.0e9;
        for (size_t i = 1; i < drawn.size(); ++i)
            slowest = std::min (slowest, (double) (drawn[i] - drawn[i - 1]));
        mean = (drawn.back() - drawn.front()) / 30.0;
    }
    state.counters["passes_per_second"] = mean;
    state.counters["slowest_second_passes"] = slowest;
}

BENCHMARK (passesPerSecondWithFourLayers)->Iterations (3)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK (padStartToFirstPreview)->Iterations (40)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK (firstPassAfterATransitionChange)->Iterations (3)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK (padStartToFirstPreviewDuringTheWarmUp)->Iterations (5)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK (passesInTheFirstHalfMinuteWithAPadPlaying)->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);

} // namespace renderer_pacing_benchmark
