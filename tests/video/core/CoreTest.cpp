#include "CoreFixture.h"

#include "tests/support/ScopedEnvironment.h"

#include <OGRE/OgreException.h>

#include <limits>
#include <thread>
#include <utility>

namespace video_test
{
namespace core_test
{

TEST_F (CoreTest, CommandsChangeWhatTheRenderTargetShows)
{
    core->post (ControlMessage (-1, TestRenderTree::setColour, 1.0, 0.0, 0.0)); // before the thread runs
    startAndWaitUntilReady();
    EXPECT_TRUE (core->isReady());
    expectCentre (255, 0, 0);

    core->post (ControlMessage (-1, TestRenderTree::setColour, 0.0, 0.5, 1.0));
    expectCentre (0, 128, 255);
    EXPECT_TRUE (folder.getChildFile ("logs/render.log").existsAsFile());
    EXPECT_TRUE (listener.errors.isEmpty()) << listener.errors.joinIntoString ("\n");
}

TEST_F (CoreTest, AnAudioThreadPostRunsAtTheNextPassWithoutWakingTheLoop)
{
    startAndWaitUntilReady();
    const int handledBefore = tree->handled.load();
    bool accepted = false;
    std::thread audio ([&] { accepted = core->postFromAudioThread (ControlMessage (-1, TestRenderTree::setColour, 0.0, 1.0, 0.0)); });
    audio.join();
    EXPECT_TRUE (accepted);
    // Nothing else is posted: the paced loop alone must pick the command up.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return tree->handled.load() > handledBefore; }, 60000));
    expectCentre (0, 255, 0);
}

TEST_F (CoreTest, APassThatOverrunsItsPeriodsWhileThePictureChangesCountsTheFramesItDropped)
{
    tree->live = false;
    startAndWaitUntilReady();
    // A still picture, no longer drawn: a pass that takes long shows nothing new late, and
    // nothing is counted.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        const int drawn = core->getNumFramesDrawn();
        juce::Thread::sleep (700);
        return core->getNumFramesDrawn() == drawn; }, 30000)) << "the picture never came to rest";
    const int before = core->getNumDroppedFrames();
    tree->onHook = [] { juce::Thread::sleep (100); };
    ASSERT_EQ (Outcome::handled, core->send (ControlMessage (-1, TestRenderTree::runHook), 60000)->getOutcome());
    // A pass's overrun is counted after it, while the loop waits for the next one: two more
    // passes begun and the long one has been counted.
    const int passes = core->getNumPacedPasses();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return core->getNumPacedPasses() >= passes + 2; }, 60000));
    EXPECT_EQ (core->getNumDroppedFrames(), before);

    // A change with a pass of 100 ms: at least five periods of 1/60 s went by without a new frame.
    core->post (ControlMessage (-1, TestRenderTree::setColour, 0.0, 1.0, 0.0));
    ASSERT_EQ (Outcome::handled, core->send (ControlMessage (-1, TestRenderTree::runHook), 60000)->getOutcome());
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return core->getNumDroppedFrames() >= before + 5; }, 60000))
        << core->getNumDroppedFrames() - before << " dropped";
    tree->onHook = nullptr;
}

TEST_F (CoreTest, ThePassesKeepThePaceOfTheDisplaysRefreshAndARateNoDisplayHasKeeps60Hz)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
    const double sixty = video::Core::framePeriodMs;
    const std::pair<double, double> ratesAndPeriods[] = {
        { 30.0, 1000.0 / 30.0 }, { 144.0, 1000.0 / 144.0 }, { 20.0, 50.0 }, { 250.0, 4.0 }, { 19.9, sixty },
        { 251.0, sixty },        { 0.0, sixty },            { -60.0, sixty }, { nan, sixty }, { infinity, sixty },
    };
    for (const auto& [hz, period] : ratesAndPeriods)
    {
        core->setDisplayRefreshRate (hz);
        EXPECT_DOUBLE_EQ (period, core->getFramePeriodMs()) << hz << " Hz";
    }

    // A moving picture on a 30 Hz display: 30 passes take a second at least, however loaded the
    // machine (at 60 Hz they take half of one).
    core->setDisplayRefreshRate (30.0);
    startAndWaitUntilReady();
    const auto passesAt = [this] { return core->getNumPacedPasses(); };
    const int first = passesAt();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return passesAt() > first; }, 60000));
    const auto from = juce::Time::getMillisecondCounterHiRes();
    const int counted = passesAt();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return passesAt() >= counted + 30; }, 60000));
    const auto took = juce::Time::getMillisecondCounterHiRes() - from;
    EXPECT_GE (took, 29 * 1000.0 / 30.0 - 5.0) << "30 passes in " << took << " ms";
}

TEST_F (CoreTest, EveryWindowChangeReachesAPassWhileTheRendererWarmsUp)
{
    // Passes that hold the render lock long, as a software renderer's do, so that the message
    // thread reports each change while waiting for the lock; the warm-up takes the lock between
    // passes without changing any window.
    tree->warming = true;
    tree->onUpdate = [] { juce::Thread::sleep (5); };
    startAndWaitUntilReady();
    for (int change = 1; change <= 100; ++change)
    {
        const int taken = tree->windowChangesTaken.load();
        core->heavyWeightWindowMovedOrResized (nullptr, 0, 0, 100 + change, 100);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return tree->windowChangesTaken.load() > taken; }, 30000))
            << "change " << change << " was never taken by a pass";
    }
}

TEST_F (CoreTest, EveryKindOfFailureInACommandEndsOnlyThatCommand)
{
    startAndWaitUntilReady();
    // A start that a busy X server refused at first has reported that before.
    const int before = listener.errors.size();
    const int kinds = 4; // Ogre rendering error, Ogre item error with overlong UTF-8, std, other
    for (int kind = 0; kind < kinds; ++kind)
    {
        const auto done = core->send (ControlMessage (-1, TestRenderTree::throwKind, kind), 60000);
        EXPECT_EQ (Outcome::handled, done->getOutcome()) << kind;
    }
    core->post (ControlMessage (-1, TestRenderTree::setColour, 0.0, 1.0, 0.0));
    expectCentre (0, 255, 0);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return listener.errors.size() == before + kinds; }))
        << listener.errors.joinIntoString (" | ");
    EXPECT_THAT (listener.errors[before].toStdString(), testing::HasSubstr ("rendering failed"));
    EXPECT_THAT (listener.errors[before + 1].toStdString(), testing::HasSubstr ("no such item"));
    EXPECT_THAT (listener.errors[before + 2].toStdString(), testing::HasSubstr ("standard failure"));
    EXPECT_THAT (listener.errors[before + 3].toStdString(), testing::HasSubstr ("unknown failure"));
    EXPECT_TRUE (folder.getChildFile ("logs/render.log").loadFileAsString().contains ("standard failure"));
}

TEST_F (CoreTest, AShaderThatFailsToCompileLeavesTheRendererWorking)
{
    startAndWaitUntilReady();
    const int before = listener.errors.size();
    const auto broken = core->send (ControlMessage (-1, TestRenderTree::compileShader, "void main() { gl_FragColor = ; }"), 60000);
    EXPECT_EQ (Outcome::handled, broken->getOutcome());
    EXPECT_TRUE (broken->getReply().isVoid());

    const auto good = core->send (
        ControlMessage (-1, TestRenderTree::compileShader, "void main() { gl_FragColor = vec4 (1.0, 0.0, 1.0, 1.0); }"), 60000);
    EXPECT_EQ (juce::var (true), good->getReply());
    core->post (ControlMessage (-1, TestRenderTree::setColour, 1.0, 1.0, 0.0));
    expectCentre (255, 255, 0);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return listener.errors.size() == before + 1; }))
        << listener.errors.joinIntoString (" | ");
    EXPECT_THAT (listener.errors[before].toStdString(), testing::HasSubstr ("render command"));
}

TEST_F (CoreTest, FourThreadsStormingWhileTheCoreStopsAreAllAnswered)
{
    startAndWaitUntilReady();
    std::atomic<int> answered { 0 }, discarded { 0 };
    std::atomic<bool> keepGoing { true };
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back ([&, t] {
            for (int i = 0; keepGoing.load() || i < 200; ++i)
            {
                core->post (ControlMessage (-1, TestRenderTree::setColour, t / 4.0, i % 2, 0.5));
                if (i % 50 == 0)
                {
                    // Never left hanging: every waited-for command ends handled or discarded.
                    const auto done = core->send (ControlMessage (-1, TestRenderTree::setColour, 0, 0, 0), -1);
                    ++(done->getOutcome() == Outcome::handled ? answered : discarded);
                }
            }
        });

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return answered.load() >= 8; }, 60000));
    core->stop();
    keepGoing = false;
    for (auto& poster : posters)
        poster.join();
    EXPECT_FALSE (core->isRunning());
    EXPECT_GT (discarded.load(), 0); // those sent after the stop

    // The core comes back: commands flow again after a new start (which, like the first, may
    // find a busy display refusing it and start again).
    startAndWaitUntilReady();
    core->post (ControlMessage (-1, TestRenderTree::setColour, 0.0, 0.0, 1.0));
    expectCentre (0, 0, 255);
}

TEST_F (CoreTest, TheRenderThreadCannotWaitOnItself)
{
    startAndWaitUntilReady();
    std::shared_ptr<CommandCompletion> inner;
    tree->onHook = [this, &inner] { inner = core->send (ControlMessage (-1, TestRenderTree::setColour, 0, 0, 0), -1); };
    const auto outer = core->send (ControlMessage (-1, TestRenderTree::runHook), 60000);
    EXPECT_EQ (Outcome::handled, outer->getOutcome());
    ASSERT_NE (nullptr, inner);
    EXPECT_EQ (Outcome::discarded, inner->getOutcome());
}

TEST_F (CoreTest, CommandsLeftAtStopAreDiscardedWithoutRunning)
{
    // Never started: the commands wait, and stopping discards them unhandled.
    auto completion = CommandCompletion::create();
    ControlMessage waited (-1, TestRenderTree::setColour, 1, 1, 1);
    waited.setCompletion (completion);
    core->post (waited);
    core->stop();
    EXPECT_EQ (Outcome::discarded, completion->getOutcome());
    EXPECT_EQ (0, tree->handled.load());
}

struct SetUpFailure
{
    const char* name;
    std::function<bool()> sceneResult;
};

class CoreSetUpTest : public CoreTest, public testing::WithParamInterface<SetUpFailure>
{
};

TEST_P (CoreSetUpTest, ASetUpThatFailsEndsTheThreadAndIsReported)
{
    tree->sceneResult = GetParam().sceneResult;
    core->start();
    // The thread's end wakes the poster at once; the command never runs.
    const auto done = core->send (ControlMessage (-1, TestRenderTree::setColour, 1, 1, 1), -1);
    EXPECT_EQ (Outcome::discarded, done->getOutcome());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return listener.errors.size() == 1; }));
    EXPECT_THAT (listener.errors[0].toStdString(), testing::HasSubstr ("set-up"));
    core->stop();
    EXPECT_FALSE (core->isReady());
    EXPECT_EQ (0, tree->handled.load());
    EXPECT_EQ (0, listener.readyCount);
}

INSTANTIATE_TEST_SUITE_P (
    Failures, CoreSetUpTest,
    testing::Values (SetUpFailure { "Refused", [] { return false; } },
                     SetUpFailure { "OgreThrows", []() -> bool {
                                       OGRE_EXCEPT (Ogre::Exception::ERR_RENDERINGAPI_ERROR, "no context", "test");
                                   } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (CoreTest, ASecondRendererInTheProcessIsRefusedAndReported)
{
    startAndWaitUntilReady();
    RecordingListener secondListener;
    Core second (64, std::make_unique<TestRenderTree>(), folder.getChildFile ("second.log"));
    second.addListener (&secondListener);
    second.start();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return secondListener.errors.size() == 1; }, 60000));
    EXPECT_THAT (secondListener.errors[0].toStdString(), testing::HasSubstr ("another renderer"));
    second.stop();
    expectCentre (0, 0, 0); // the first one is untouched
}

TEST_F (CoreTest, ARendererThatCannotReachItsDisplayIsReportedAndTheNextStartWorks)
{
    {
        const test_support::ScopedEnvironment noDisplay ("DISPLAY", ":999"); // no server there
        core->start();
        ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return listener.errors.size() == 1; }, 60000));
        core->stop();
    }
    EXPECT_THAT (listener.errors[0].toStdString(), testing::HasSubstr ("renderer set-up"));
    startAndWaitUntilReady();
    expectCentre (0, 0, 0);
}

} // namespace core_test
} // namespace video_test
