/*
 * Checks how requests to load something into a slot are decided, first on SlotLoads alone and then
 * through a core that is started and stopped. Before the start, requests are remembered, one for
 * each slot. Starting hands them over once, and from then on a request is decided at once against
 * what the slot holds, until stopping forgets it. The last tests follow settings to the tree and
 * the render system, and calls through the core to its sync providers.
 */
#include "CoreFixture.h"

#include "video/core/SlotLoads.h"
#include "video/core/SyncAudio.h"
#include "video/core/SyncISF.h"

#include <thread>

namespace video_test
{
namespace slot_loads_test
{

using Decision = video::SlotLoads::Decision;

// The owner is an index into the test's array and not an address, which keeps the tables short.
struct Step
{
    int slot;
    const char* uri;
    int owner;
    Decision expected;
};

TEST (SlotLoads, BeforeAndWhileRunningEachLoadIsDecidedOnce)
{
    video::SlotLoads loads (64);
    // Owners are told apart by address alone; the values of the integers do not matter.
    int owners[2] {};
    const auto request = [&owners] (const Step& step) {
        return video::SlotLoads::Request { step.slot, step.uri, &owners[step.owner], false, false };
    };
    // Before the start the limit is 80 slots, whatever the size of the grid: 79 is remembered and
    // 80 refused. A second request for slot 3 replaces the first.
    const Step beforeStart[] = {
        { 3, "first.png", 0, Decision::remembered }, { 3, "second.png", 0, Decision::remembered },
        { 79, "beyond the grid.png", 0, Decision::remembered }, { 80, "beyond the table.png", 0, Decision::refused },
        { -1, "negative.png", 0, Decision::refused },
    };
    for (const auto& step : beforeStart)
        EXPECT_EQ (step.expected, loads.decide (request (step))) << step.slot << " " << step.uri;

    const auto due = loads.startRunning();
    ASSERT_EQ (1u, due.size()) << "slot 79 has no place in a 64-slot grid; slot 3 keeps its last request";
    EXPECT_EQ (3, due[0].slot);
    EXPECT_EQ ("second.png", due[0].uri);
    EXPECT_TRUE (loads.startRunning().empty()) << "taken once";

    // Only loaded() records what a slot holds, decide() does not: after the table below has asked
    // for other loads in slot 3, its source is still a.png. The decision in these steps is just a
    // filler, as request() does not read it.
    loads.loaded (request ({ 3, "a.png", 0, Decision::load }));
    loads.loaded (request ({ 4, "s.glsl", 0, Decision::load }));
    loads.loaded (request ({ 6, "s.fs", 0, Decision::load }));
    // A load is skipped only when the slot already holds the same URI, compared with case, for the
    // same owner. The .glsl and .fs files are loaded again even then. The grid's own limit counts
    // now, so slot 64 is refused.
    const Step whileRunning[] = {
        { 3, "a.png", 0, Decision::alreadyLoaded }, { 3, "a.png", 1, Decision::load }, { 3, "A.png", 0, Decision::load },
        { 4, "s.glsl", 0, Decision::load }, { 6, "s.fs", 0, Decision::load }, { 64, "a.png", 0, Decision::refused }, { -1, "a.png", 0, Decision::refused },
    };
    for (const auto& step : whileRunning)
        EXPECT_EQ (step.expected, loads.decide (request (step))) << step.slot << " " << step.uri << " " << step.owner;

    juce::String uri;
    void* owner = nullptr;
    // Changes the owner and keeps the URI, without a new load.
    loads.setSlotOwner (3, &owners[1]);
    ASSERT_TRUE (loads.getSlotSource (3, uri, owner));
    EXPECT_EQ ("a.png", uri);
    EXPECT_EQ (&owners[1], owner);
    EXPECT_FALSE (loads.getSlotSource (5, uri, owner));
    EXPECT_FALSE (loads.getSlotSource (64, uri, owner));

    loads.stopRunning();
    EXPECT_FALSE (loads.getSlotSource (3, uri, owner)) << "a stopped loop's sources are gone";
}

TEST_F (CoreTest, SlotLoadsAskedForBeforeStartRunOnceTheLoopRuns)
{
    int owner = 0;
    EXPECT_TRUE (core->loadSlot (3, "first.png", &owner, false, false));
    EXPECT_TRUE (core->loadSlot (3, "second.png", &owner, false, false));
    EXPECT_FALSE (core->loadSlot (80, "beyond.png", &owner, false, false));
    startAndWaitUntilReady();
    // Of the three requests only one reaches the tree: the first was replaced by the second, and
    // slot 80 was refused.
    EXPECT_EQ (juce::StringArray ("3 second.png"), tree->getLoads());

    EXPECT_FALSE (core->loadSlot (3, "second.png", &owner, false, false)) << "already there";
    EXPECT_TRUE (core->loadSlot (3, "shader.glsl", &owner, false, false));
    EXPECT_TRUE (core->loadSlot (3, "shader.glsl", &owner, false, false)) << "shader files load again";
    tree->refuseLoads.store (true);
    EXPECT_FALSE (core->loadSlot (5, "refused.png", &owner, false, false));
    juce::String uri;
    void* loadedBy = nullptr;
    // A load that the tree refuses must not be recorded, or the same request would later be
    // skipped as already there.
    EXPECT_FALSE (core->getSlotSource (5, uri, loadedBy));

    core->stop();
    tree->refuseLoads.store (false);
    startAndWaitUntilReady();
    EXPECT_TRUE (core->loadSlot (3, "shader.glsl", &owner, false, false));
    EXPECT_TRUE (listener.errors.isEmpty()) << listener.errors.joinIntoString ("\n");
}

TEST_F (CoreTest, LoadsRacingTheStartAreEachAppliedExactlyOnce)
{
    int owner = 0;
    // Depending on timing, each request is either remembered for the start or decided while the
    // loop runs. One that falls between the two would be lost, and one handled on both sides would
    // be loaded twice.
    std::thread loader ([&] {
        for (int slot = 0; slot < 64; ++slot)
            core->loadSlot (slot, "clip " + juce::String (slot), &owner, false, false);
    });
    startAndWaitUntilReady();
    // Only after the join have all 64 calls returned, so the list is not read before that.
    loader.join();
    auto loads = tree->getLoads();
    // The order of arrival is not fixed. A natural sort compares numbers by value, putting 2
    // before 10, so the index in the list equals the slot.
    loads.sortNatural();
    ASSERT_EQ (64, loads.size()) << loads.joinIntoString (", ");
    for (int slot = 0; slot < 64; ++slot)
        EXPECT_EQ (juce::String (slot) + " clip " + juce::String (slot), loads[slot]);
}

TEST_F (CoreTest, SettingsReachTheTreeAndTheRenderSystemChoiceTakesEffectAtTheNextStart)
{
    core->settingChanged ("RatioMode", "1");
    // This render system cannot be had here, so the start must end in an error that names it, with
    // the core not ready.
    core->settingChanged ("RenderSystem", "Direct3D9 Rendering Subsystem");
    core->start();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return ! listener.errors.isEmpty(); }, 60000));
    EXPECT_TRUE (listener.errors[0].contains ("Direct3D9")) << listener.errors[0];
    EXPECT_FALSE (core->isReady());
    core->stop();

    core->settingChanged ("RenderSystem", "Software Rendering Subsystem"); // unknown: no change
    core->settingChanged ("RenderSystem", "OpenGL Rendering Subsystem");
    core->settingChanged ("VSync", "No");
    startAndWaitUntilReady();
    // The tree is told of each setting in the order given, including the render system that the
    // core itself does not take over.
    EXPECT_EQ (juce::StringArray ({ "RatioMode=1", "RenderSystem=Direct3D9 Rendering Subsystem",
                                    "RenderSystem=Software Rendering Subsystem", "RenderSystem=OpenGL Rendering Subsystem",
                                    "VSync=No" }),
               tree->getSettings());
}

/** Answers fixed values and records what it is told. */
struct Providers : video::SyncAudio, video::SyncISF
{
    float getLevel (int) override { return 0.0f; }
    int getSpectrum (int, float*, int, float) override { return 0; }
    int getWaveform (int, float*, int) override { return 0; }
    void setAnalysisSwitch1 (int index, bool on) override { told.add ("switch1 " + juce::String (index) + (on ? " on" : " off")); }
    void setAnalysisSwitch2 (int index, bool on) override { told.add ("switch2 " + juce::String (index) + (on ? " on" : " off")); }
    void shaderInputsDeclared (int slot, const juce::Array<juce::var>& inputs) override
    {
        told.add ("inputs " + juce::String (slot) + " " + juce::String (inputs.size()));
    }
    void shaderFailed (int slot, const juce::String& why) override { told.add ("failed " + juce::String (slot) + " " + why); }
    // Both answers differ from the core's defaults of -1 and true, so the test can tell where an
    // answer came from.
    float getIsfValue() override { return 0.25f; }
    bool getIsfFlag() override { return false; }

    juce::StringArray told;
};

TEST_F (CoreTest, ProvidersAnswerThroughTheCoreWithDefaultsWhenMissing)
{
    EXPECT_EQ (-1.0f, core->getIsfValue());
    EXPECT_TRUE (core->getIsfFlag());
    core->shaderInputsDeclared (2, { juce::var ("x") }); // nobody to tell: nothing happens
    core->setAnalysisSwitch1 (0, true);

    Providers providers;
    core->setSyncAudio (&providers);
    core->setSyncISF (&providers);
    EXPECT_EQ (0.25f, core->getIsfValue());
    EXPECT_FALSE (core->getIsfFlag());
    core->shaderInputsDeclared (2, { juce::var ("x"), juce::var ("y") });
    core->shaderFailed (4, "why");
    // The index is passed on as it is, even when negative.
    core->setAnalysisSwitch1 (-1, true);
    core->setAnalysisSwitch2 (3, false);
    EXPECT_EQ (juce::StringArray ({ "inputs 2 2", "failed 4 why", "switch1 -1 on", "switch2 3 off" }), providers.told);
    EXPECT_EQ (static_cast<video::SyncAudio*> (&providers), core->getSyncAudio());
    // The providers are a local and are destroyed before the fixture's core, so the core has to
    // let go of them here.
    core->setSyncAudio (nullptr);
    core->setSyncISF (nullptr);
}

} // namespace slot_loads_test
} // namespace video_test
