#pragma once

#include "TestRenderTree.h"

#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"
#include "video/core/Core.h"
#include "video/core/CoreListener.h"

#include <gmock/gmock.h>

#include <functional>

namespace video_test
{

using video::CommandCompletion;
using video::ControlMessage;
using video::Core;
using Outcome = CommandCompletion::Outcome;

struct RecordingListener : video::CoreListener
{
    void coreReady() override { ++readyCount; }
    void coreError (const juce::String& text) override { errors.add (text); }
    void coreStatus (const juce::String& text) override { statuses.add (text); }

    int readyCount = 0;
    juce::StringArray errors, statuses;
};

/** A core drawing the test tree, its log in a private folder, reports recorded. */
class CoreTest : public testing::Test
{
protected:
    CoreTest()
    {
        auto owned = std::make_unique<TestRenderTree>();
        tree = owned.get();
        core = std::make_unique<Core> (64, std::move (owned), folder.getChildFile ("logs/render.log"));
        core->addListener (&listener);
    }

    ~CoreTest() override
    {
        core.reset();
        folder.deleteRecursively();
    }

    void startAndWaitUntilReady()
    {
        // Starting Ogre on the software renderer takes a minute and more under AddressSanitizer
        // on a loaded machine. A busy Xvfb now and then refuses a connection while many test
        // processes start at once: a renderer that could not reach its display starts again.
        int firstError = listener.errors.size();
        // A core started again reports ready again: only a report after this start counts.
        const int readyBefore = listener.readyCount;
        const auto startedNow = [&] { return listener.readyCount > readyBefore; };
        const auto refusedByDisplay = [&] { return listener.errors.joinIntoString (" ", firstError).contains ("open X display"); };

        for (int attempt = 0; attempt < 3; ++attempt)
        {
            firstError = listener.errors.size();
            core->start();
            test_support::runMessageLoopUntil ([&] { return startedNow() || refusedByDisplay(); }, 180000);

            if (startedNow() || ! refusedByDisplay())
                break;

            core->stop();
            juce::Thread::sleep (500);
        }

        ASSERT_TRUE (startedNow())
            << "errors: " << listener.errors.joinIntoString (" | ") << "; statuses: " << listener.statuses.joinIntoString (" | ");
    }

    /** Runs the check on the render thread, where Ogre may be used; what it throws fails the test. */
    void onRenderThread (std::function<void()> check)
    {
        tree->onHook = [check = std::move (check)] {
            try
            {
                check();
            }
            catch (const std::exception& e)
            {
                ADD_FAILURE() << e.what();
            }
        };
        ASSERT_EQ (Outcome::handled, core->send (ControlMessage (-1, TestRenderTree::runHook), 60000)->getOutcome());
    }

    /** The centre pixel of the test target, freshly drawn. */
    juce::Array<juce::var> centre()
    {
        const auto done = core->send (ControlMessage (-1, TestRenderTree::readCentre), 60000);
        EXPECT_EQ (Outcome::handled, done->getOutcome());
        const auto* pixel = done->getReply().getArray();
        return pixel != nullptr ? *pixel : juce::Array<juce::var>();
    }

    void expectCentre (int r, int g, int b)
    {
        const auto pixel = centre();
        ASSERT_EQ (4, pixel.size());
        EXPECT_NEAR (r, (int) pixel[0], 2);
        EXPECT_NEAR (g, (int) pixel[1], 2);
        EXPECT_NEAR (b, (int) pixel[2], 2);
    }

    juce::File folder = test_support::createUniqueTempFolder ("video-core-");
    TestRenderTree* tree = nullptr;
    RecordingListener listener;
    std::unique_ptr<Core> core;
};

} // namespace video_test
