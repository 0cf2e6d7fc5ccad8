// What posting a render command costs the poster while the render thread is busy compiling
// shaders, one after another. Goal: under 50 µs a post, however long a compile takes.
#include "tests/bench/video/CoreStart.h"
#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/RenderTree.h"

#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreRoot.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace post_cost_benchmark
{

constexpr int compileCommand = 1;
constexpr int plainCommand = 2;

/** Compiles a long fragment shader for every compile command and asks for the next one, so the
    render thread is always inside a compile. */
class CompilingTree : public video_bench::MessageDrawnTree
{
public:
    bool createScene (Ogre::Root&) override { return true; }
    void shutDown() override {}

    bool handleMessage (const video::ControlMessage& message) override
    {
        if (message.getId() != compileCommand)
            return false;
        juce::String source ("#version 120\nuniform float v;\nvoid main()\n{\n    float x = v;\n");
        for (int i = 0; i < 400; ++i)
            source << "    x = sin (x * " << (i + 1) << ".0) + cos (x);\n";
        source << "    gl_FragColor = vec4 (x);\n}\n";
        auto program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram (
            "compiled " + std::to_string (++compiled), "General", "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
        program->setSource (source.toStdString());
        program->load();
        video::Core::getInstance()->post (video::ControlMessage (-1, compileCommand));
        ++compilesDone;
        return false;
    }

    std::atomic<int> compilesDone { 0 };

private:
    int compiled = 0;
};

/** Times each post while the render thread compiles shaders back to back; the median, the 99th
    and 99.99th percentiles and the worst single post go into counters ("median_ns" … "worst_ns", in nanoseconds). */
template <typename Post>
void measurePostsDuringShaderCompile (benchmark::State& state, Post&& postOne)
{
    auto owned = std::make_unique<CompilingTree>();
    auto* tree = owned.get();
    const auto log = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("post-cost", ".log");
    video::Core core (64, std::move (owned), log);
    core.start();
    if (! video_bench::waitUntilReady (core))
    {
        state.SkipWithError (video_bench::rendererDidNotStart);
        core.stop();
        log.deleteFile();
        return;
    }
    core.post (video::ControlMessage (-1, compileCommand));
    while (tree->compilesDone.load() < 2) // the loop runs and compiles
        juce::Thread::sleep (10);

    const juce::var argument (0.5);
    // Written before timing: a page touched for the first time between posts would be a fault,
    // which waits while the compiling thread maps memory, and would be counted as the post's.
    // The clock counts nanoseconds: the millisecond counter's steps are whole microseconds.
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::rep> postNs ((size_t) state.max_iterations, 0);
    size_t posts = 0;
    for (auto _ : state)
    {
        const auto before = Clock::now();
        postOne (core, video::ControlMessage (3, plainCommand, argument, argument));
        postNs[posts++] = std::chrono::duration_cast<std::chrono::nanoseconds> (Clock::now() - before).count();
    }
    postNs.resize (posts);

    state.counters["compiles"] = tree->compilesDone.load();
    std::sort (postNs.begin(), postNs.end());
    const auto atFraction = [&postNs] (double fraction) {
        return postNs.empty() ? 0.0 : (double) postNs[std::min (postNs.size() - 1, (size_t) (fraction * (double) postNs.size()))];
    };
    state.counters["median_ns"] = atFraction (0.5);
    state.counters["p99_ns"] = atFraction (0.99);
    state.counters["p99.99_ns"] = atFraction (0.9999);
    state.counters["worst_ns"] = atFraction (1.0);
    core.stop();
    log.deleteFile();
}

void postDuringShaderCompile (benchmark::State& state)
{
    measurePostsDuringShaderCompile (state, [] (video::Core& core, const video::ControlMessage& message) { core.post (message); });
}
BENCHMARK (postDuringShaderCompile)->Unit (benchmark::kMicrosecond);

/** The audio thread's post; once its slots are full until the next pass, posts are refused, which
    costs no more. */
void audioThreadPostDuringShaderCompile (benchmark::State& state)
{
    int accepted = 0;
    measurePostsDuringShaderCompile (state, [&accepted] (video::Core& core, const video::ControlMessage& message) {
        accepted += core.postFromAudioThread (message) ? 1 : 0;
    });
    state.counters["accepted"] = accepted;
}
BENCHMARK (audioThreadPostDuringShaderCompile)->Unit (benchmark::kMicrosecond);

/** No post at all, only the message made and the clock read: the floor of what the machine itself
    adds (a processor taken away, an interrupt), against which the posts' worst is read. */
void noPostDuringShaderCompile (benchmark::State& state)
{
    measurePostsDuringShaderCompile (state, [] (video::Core&, const video::ControlMessage& message) { benchmark::DoNotOptimize (&message); });
}
BENCHMARK (noPostDuringShaderCompile)->Unit (benchmark::kMicrosecond);

} // namespace post_cost_benchmark
