/*
 * Checks that a stop request made through the stoppable interface only raises a flag, and that the
 * work ends by noticing it. The same typed test runs against a plain thread and a pool job, whose
 * wrappers offer it identical methods. Two events in the shared checkpoints fix the order: the
 * work records its first check and signals, the test requests the stop while the work is held,
 * then releases it for the second check.
 */
#include "base/vice/StoppableThread.h"
#include "base/vice/StoppableThreadPoolJob.h"

#include <gmock/gmock.h>

#include <atomic>

namespace stoppable_object_test
{

/** Where the work is, so the test can request a stop while it provably has not checked yet. */
struct Checkpoints
{
    juce::WaitableEvent started;
    juce::WaitableEvent mayCheck;
    // Both flags start at the opposite of the value the test expects, so a check that never ran
    // cannot pass for a correct one.
    std::atomic<bool> stopSeenAtStart { true };
    std::atomic<bool> stopSeenAtCheck { false };
};

/** Long work that knows only the stoppable interface, not what it runs on. */
inline void runStoppableWork (vice::StoppableObject& stoppable, Checkpoints& points)
{
    points.stopSeenAtStart = stoppable.shouldStop();
    points.started.signal();
    // The wait is bounded at ten seconds, so if the test gives up before signalling, the work
    // still finishes.
    points.mayCheck.wait (10000);
    points.stopSeenAtCheck = stoppable.shouldStop();
}

class OwnThread
{
public:
    void start() { worker.startThread(); }
    vice::StoppableThread stopper() { return vice::StoppableThread (worker); }
    bool nativeFlagSet() const { return worker.threadShouldExit(); }
    bool running() const { return worker.isThreadRunning(); }
    bool waitUntilFinished() { return worker.waitForThreadToExit (10000); }

    Checkpoints points;

private:
    class Worker final : public juce::Thread
    {
    public:
        explicit Worker (Checkpoints& checkpoints) : juce::Thread ("StoppableTest"), points (checkpoints) {}

        void run() override
        {
            vice::StoppableThread stoppable (*this);
            runStoppableWork (stoppable, points);
        }

    private:
        Checkpoints& points;
    };

    // Must stay below points: the worker binds a reference to it on construction and is destroyed
    // before it.
    Worker worker { points };
};

class PoolJob
{
public:
    // False tells the pool not to delete the job, which is a member here.
    void start() { pool.addJob (&job, false); }
    vice::StoppableThreadPoolJob stopper() { return vice::StoppableThreadPoolJob (job); }
    bool nativeFlagSet() const { return job.shouldExit(); }
    bool running() const { return job.isRunning(); }
    bool waitUntilFinished() { return pool.waitForJobToFinish (&job, 10000); }

    Checkpoints points;

private:
    class Job final : public juce::ThreadPoolJob
    {
    public:
        explicit Job (Checkpoints& checkpoints) : juce::ThreadPoolJob ("StoppableTest"), points (checkpoints) {}

        JobStatus runJob() override
        {
            vice::StoppableThreadPoolJob stoppable (*this);
            runStoppableWork (stoppable, points);
            return jobHasFinished;
        }

    private:
        Checkpoints& points;
    };

    // The pool is declared last so that it lets go of the job before the job is destroyed.
    Job job { points };
    juce::ThreadPool pool { 1 };
};

template <typename Runner>
class StoppableObjectTest : public testing::Test
{
protected:
    Runner runner;
};

using Runners = testing::Types<OwnThread, PoolJob>;
TYPED_TEST_SUITE (StoppableObjectTest, Runners);

TYPED_TEST (StoppableObjectTest, RequestStopSetsTheFlagAndTheWorkStopsOnlyWhenItChecks)
{
    // The base class depends on the type parameter, so the member is reachable only through this.
    auto& runner = this->runner;
    runner.start();
    ASSERT_TRUE (runner.points.started.wait (10000));

    auto stopper = runner.stopper();
    EXPECT_FALSE (runner.points.stopSeenAtStart.load());
    EXPECT_FALSE (stopper.shouldStop());

    stopper.requestStop();

    EXPECT_TRUE (stopper.shouldStop());
    EXPECT_TRUE (runner.nativeFlagSet());
    // The work is still blocked on mayCheck here, so it must be running whatever the flag says.
    EXPECT_TRUE (runner.running()) << "a stop request must not end the work by force";

    runner.points.mayCheck.signal();
    ASSERT_TRUE (runner.waitUntilFinished());
    EXPECT_TRUE (runner.points.stopSeenAtCheck.load());
}

} // namespace stoppable_object_test
