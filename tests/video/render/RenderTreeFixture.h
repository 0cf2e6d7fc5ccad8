#pragma once

#include "ColourSource.h"

#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"
#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/CoreListener.h"
#include "video/core/RenderCommands.h"
#include "video/core/SyncClock.h"
#include "video/core/SyncISF.h"
#include "video/render/SamplerCoreRenderTree.h"
#include "video/sources/FxList.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace video_test
{

namespace Cmd = video::RenderCommands;

/** What the render thread tells of the slots' shaders that are not drawn. */
struct ShaderFailures final : video::SyncISF
{
    void shaderInputsDeclared (int, const juce::Array<juce::var>&) override {}
    void shaderFailed (int slot, const juce::String& why) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (why.isNotEmpty())
            failures.add (juce::String (slot) + ": " + why);
        lastWords[slot] = why;
    }
    float getIsfValue() override { return 0.0f; }
    bool getIsfFlag() override { return false; }
    /** Every failure told, "slot: why", in order. */
    juce::StringArray told()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return failures;
    }
    /** The slot's last word, empty once it is drawn again; none when nothing was told of it. */
    std::optional<juce::String> lastWordOf (int slot)
    {
        const std::lock_guard<std::mutex> guard (lock);
        const auto found = lastWords.find (slot);
        return found != lastWords.end() ? std::optional<juce::String> (found->second) : std::nullopt;
    }

private:
    std::mutex lock;
    juce::StringArray failures;
    std::map<int, juce::String> lastWords;
};

/** Pads whose playing the test sets, as their sound starts and stops on the audio side. */
struct PlayingPads : video::SyncClock
{
    double getPadPosition (int) override { return 0.0; }
    double getPadPlayTime (int) override { return playTimeMs.load(); }
    bool isPadPlaying (int slot) override { return slot >= 0 && slot < 64 && playing[(size_t) slot].load(); }
    double getOutputLatencyMs() override { return latencyMs.load(); }
    double getClockValue() override { return 0.0; }
    std::array<std::atomic<bool>, 64> playing {};
    std::atomic<double> latencyMs { 0.0 }, playTimeMs { 0.0 };
};

/** A renderer with the sampler's render tree drawing 160 by 90 outputs (unless a test says
    otherwise) into textures, the test source kinds registered, and the outputs' pictures read back.
    The tree crops its pictures to the output, as the program's default setting has it, so that the
    square test pictures fill the 16:9 outputs. */
class RenderTreeTest : public testing::Test, private video::CoreListener
{
protected:
    RenderTreeTest() { ColourSource::registerKinds (true); }

    ~RenderTreeTest() override
    {
        core.reset();
        ColourSource::registerKinds (false);
        folder.deleteRecursively();
    }

    /** Builds the core; handles may name native windows for the outputs; configure sees the tree
        before the core exists, beforeStart the core before its render thread starts (what it
        loads and posts there, the first passes take). */
    void start (juce::Array<void*> handles = { nullptr, nullptr },
                const std::function<void (video::SamplerCoreRenderTree&)>& configure = {},
                const std::function<void()>& beforeStart = {})
    {
        auto owned = std::make_unique<video::SamplerCoreRenderTree> (64, fxList);
        tree = owned.get();
        tree->settingChanged ("RatioMode", "1");
        if (configure)
            configure (*tree);
        tree->setOffscreenOutputSize (outputSize.x, outputSize.y);
        ASSERT_TRUE (tree->setOutputWindowHandles (handles));
        core = std::make_unique<video::Core> (64, std::move (owned), folder.getChildFile ("render.log"));
        tree->setCore (core.get());
        tree->setOutputVisible (0, true);
        core->addListener (this);
        tree->getOutputImage (0).setWanted (true);
        tree->getOutputImage (1).setWanted (true);
        if (beforeStart)
            beforeStart();
        core->start();
        ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return ready; }, 60000)) << errors.joinIntoString ("\n");
    }

    void post (int target, int id, juce::var a0 = {}, juce::var a1 = {}, juce::var a2 = {}, juce::var a3 = {})
    {
        core->post (video::ControlMessage (target, id, a0, a1, a2, a3));
    }

    /** Waits until every command posted so far ran and then two more frames were drawn. */
    void settle()
    {
        ASSERT_EQ (video::CommandCompletion::Outcome::handled,
                   core->send (video::ControlMessage (-1, Cmd::NoOperation), 60000)->getOutcome());
        for (auto& image : { &tree->getOutputImage (0), &tree->getOutputImage (1) })
        {
            const int serial = image->getSerial();
            ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return image->getSerial() >= serial + 2; }, 60000));
        }
    }

    /** The colour at the centre of an output's last picture. */
    juce::Colour centreOf (int output)
    {
        const auto image = tree->getOutputImage (output).get();
        return image.isValid() ? image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2) : juce::Colour();
    }

    static void expectColour (juce::Colour expected, juce::Colour actual, int tolerance = 3)
    {
        EXPECT_NEAR (expected.getRed(), actual.getRed(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (expected.getGreen(), actual.getGreen(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (expected.getBlue(), actual.getBlue(), tolerance) << actual.toDisplayString (true);
    }

    /** Both outputs show the colour (the preview goes through the mixer's picture). */
    void expectShown (juce::Colour expected, int line = __builtin_LINE())
    {
        SCOPED_TRACE ("expected at line " + std::to_string (line));
        settle();
        SCOPED_TRACE ("output 0");
        expectColour (expected, centreOf (0));
        SCOPED_TRACE ("preview");
        expectColour (expected, centreOf (1));
    }

    /** Posts what the session sends for an untouched picture: controls at 0.5, corners where the
        picture's own are. */
    void untouchPictureControls()
    {
        for (const int id : { Cmd::SetHue, Cmd::SetContrast, Cmd::SetBrightness, Cmd::SetSaturation })
            post (-1, id, 0.5);
        const double xs[] = { 0.0, 1.0, 1.0, 0.0 }, ys[] = { 0.0, 0.0, 1.0, 1.0 };
        for (int corner = 0; corner < 4; ++corner)
        {
            post (-1, Cmd::SetPerspectiveX + corner, xs[corner]);
            post (-1, Cmd::SetPerspectiveY + corner, ys[corner]);
        }
    }

    void loadSlot (int slot, const juce::String& uri) { EXPECT_TRUE (core->loadSlot (slot, uri, this, false, false)); }

    void setActive (int column, int row, bool active) { post (row, Cmd::SetSlotActive + column, active); }

    /** Column A plays the first picture, column B the second, each from row 0. */
    void playColumnsAAndB (const juce::String& a, const juce::String& b)
    {
        loadSlot (0, a);
        loadSlot (video::SlotGrid::slotOf (1, 0), b);
        setActive (0, 0, true);
        setActive (1, 0, true);
    }

    /** A new object that the render thread reads (a clock the test drives), kept until the
        renderer has ended: a test ended early by a failed assertion would otherwise destroy it
        under the running thread. */
    template <typename Kept>
    Kept& keptForTheRenderer()
    {
        auto kept = std::make_shared<Kept>();
        keptObjects.push_back (kept);
        return *kept;
    }

    juce::File folder = test_support::createUniqueTempFolder ("render-tree-");
    /** The outputs' size in pixels; a test may change it before starting. */
    juce::Point<int> outputSize { 160, 90 };
    /** The user's FX list the tree is made with; none unless a test sets one before starting. */
    const video::FxList* fxList = nullptr;
    video::SamplerCoreRenderTree* tree = nullptr;
    std::unique_ptr<video::Core> core;
    std::vector<std::shared_ptr<void>> keptObjects;
    bool ready = false;
    juce::StringArray errors;

private:
    void coreReady() override { ready = true; }
    void coreError (const juce::String& text) override { errors.add (text); }
    void coreStatus (const juce::String&) override {}
};

} // namespace video_test
