/*
 * Runs the task pool with real worker threads and checks what its tasks tell on the message
 * thread. A test queues jobs through Started, which puts a Recorder on an AsyncThreadedTask before
 * starting it, then runs the message loop until the expected reports have arrived. Gated tasks
 * keep a worker busy until the test signals an event, which makes queue order, pausing and
 * shutdown repeatable. RunLog is written by workers and so has a lock, while Recorder has none and
 * relies on reports arriving on the message thread.
 */
#include "services/task/AsyncThreadedTask.h"
#include "services/task/TaskManager.h"
#include "services/task/TaskManagerScopedPause.h"
#include "tests/services/task/TaskTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <limits>
#include <mutex>
#include <thread>

namespace task_manager_test
{

using task_test::Recorder;
using task_test::ScriptedTask;
using task_test::makeGatedTask;
using task::AsyncThreadedTask;
using task::TaskManager;

/** Records the order in which jobs ran, from the workers. */
struct RunLog
{
    // Called from worker threads, possibly several at once, hence the lock here and in get(),
    // which returns a copy so that the caller reads without holding it.
    void add (const juce::String& name)
    {
        const std::lock_guard<std::mutex> sl (lock);
        names.add (name);
    }

    juce::StringArray get()
    {
        const std::lock_guard<std::mutex> sl (lock);
        return names;
    }

    std::mutex lock;
    juce::StringArray names;
};

// The task keeps a reference to the log but its own copy of the name, so the log has to outlive
// any run of the job.
core::Ref<task::Task> makeLoggedTask (const juce::String& name, RunLog& log)
{
    return new ScriptedTask (name, [&log, name] (ScriptedTask&) { log.add (name); return true; });
}

/** An asynchronous task started on the pool, with a recorder on it. */
struct Started
{
    Started (TaskManager& manager, core::Ref<task::Task> t, float priority = 0.0f, int index = 0)
        : task (new AsyncThreadedTask (std::move (t), priority, index))
    {
        // The listener goes on before execute(); the other way round, a quick job could report
        // before anybody listened.
        task->addListener (&recorder);
        task->execute (&manager);
    }

    ~Started()
    {
        if (task != nullptr)
            task->removeListener (&recorder);
    }

    // Both endings count. A finish is recorded together with the progress, which is 100 by then.
    // Call this on the message thread, since the recorder's list has no lock.
    bool ended() const { return recorder.events.contains ("aborted") || recorder.events.contains ("finished 100"); }

    // Declared before the task, so it is built first and destroyed last: the task never holds a
    // listener that is already gone.
    Recorder recorder;
    core::Ref<AsyncThreadedTask> task;
};

TEST (TaskManager, HigherPriorityFirstThenNewestFirst)
{
    // A single worker makes the order of the log the order in which the queue was served.
    TaskManager manager (1);
    RunLog log;
    juce::WaitableEvent gate { true };

    Started blocker (manager, makeGatedTask ("blocker", gate));
    // The blocker must already occupy the worker. Otherwise a job queued below could start before
    // its rivals are in the queue, and the order would depend on timing.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return blocker.task->getDecoratedTask()->isRunning(); }));

    Started older (manager, makeLoggedTask ("older", log), 1.0f);
    Started newer (manager, makeLoggedTask ("newer", log), 1.0f);
    Started urgent (manager, makeLoggedTask ("urgent", log), 5.0f);
    // NaN compares false with everything, so a plain comparison gives it no definite place; the
    // queue is expected to put it last.
    Started nan (manager, makeLoggedTask ("nan", log), std::numeric_limits<float>::quiet_NaN());
    gate.signal();

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return older.ended() && newer.ended() && urgent.ended() && nan.ended(); }));
    // Priority 5 goes first, then the two jobs of priority 1 with the later one ahead, then NaN.
    EXPECT_EQ (log.get(), juce::StringArray ({ "urgent", "newer", "older", "nan" }));
}

TEST (TaskManager, AJobWaitsForItsOwnWorker)
{
    TaskManager manager (2);
    RunLog log;
    juce::WaitableEvent gate { true };

    // The last argument picks the worker: this gate blocks worker 1 and leaves worker 0 free.
    Started busy (manager, makeGatedTask ("busy", gate), 0.0f, 1);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return busy.task->getDecoratedTask()->isRunning(); }));

    Started waiting (manager, makeLoggedTask ("waiting", log), 0.0f, 1);
    Started other (manager, makeLoggedTask ("other", log), 0.0f, 0);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return other.ended(); }));
    // Worker 0 has just completed a job and is free, yet the job meant for worker 1 has not moved
    // over to it.
    EXPECT_FALSE (waiting.ended());

    gate.signal();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return waiting.ended(); }));
    EXPECT_EQ (log.get(), juce::StringArray ({ "other", "waiting" }));
}

TEST (AsyncThreadedTask, ReportsReachTheMessageThreadMergedWithTheEndLast)
{
    TaskManager manager (1);

    // Progress is set to 10, 20, 30 and 40, and property 9 before property 3, so that the expected
    // text below shows both the merging and the sorting.
    Started started (manager, new ScriptedTask ("work", [] (ScriptedTask& t)
    {
        for (int i = 1; i <= 4; ++i)
            t.setProgress ((float) i * 10.0f);

        t.setProperty (lube::Id (9), lube::Value (std::int32_t (1)));
        t.setProperty (lube::Id (3), lube::Value (std::int32_t (1)));
        t.setStatus ("nearly");
        t.notifyUpdated();
        return true;
    }));

    // The job ends before the message thread runs (waiting here delivers no message); then one of
    // each kind arrives, the end last.
    ASSERT_TRUE (manager.waitForJobToFinish (started.task->getJob(), 20000));
    EXPECT_TRUE (started.recorder.events.isEmpty());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return started.ended(); }));
    EXPECT_TRUE (started.recorder.allOnMessageThread);
    // Of the four progress values only the last, 40, arrives. The properties come in order of
    // their ids, not in the order they were set, and the end follows everything else.
    EXPECT_EQ (started.recorder.events.joinIntoString ("|"),
               "updated|status nearly|progress 40|property 3|property 9|finished 100");

    lube::Value value;
    EXPECT_TRUE (started.task->getProperty (lube::Id (9), value));
    EXPECT_TRUE (started.task->hasSucceeded());
}

TEST (AsyncThreadedTask, AnAbortAndAFinishTogetherGiveOnlyTheFinish)
{
    // No pool is involved: the test calls the job's callbacks itself, which lets both ends be
    // pending before a single message is delivered.
    core::Ref<AsyncThreadedTask> t (new AsyncThreadedTask (new ScriptedTask ("t", [] (ScriptedTask&) { return true; }), 0.0f, 0));
    Recorder recorder;
    t->addListener (&recorder);

    t->jobAborted (t->getJob().get());
    t->jobFinished (t->getJob().get());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! recorder.events.isEmpty(); }));
    // One more round of messages, so that an abort delivered after the finish would still be
    // caught by the comparison below.
    ASSERT_TRUE (test_support::runPostedMessages());

    EXPECT_EQ (recorder.events, juce::StringArray ({ "finished 100" }));
    t->removeListener (&recorder);
}

TEST (AsyncThreadedTask, DestroyingItDeliversAPendingUpdateFirst)
{
    // Lives outside the block because the task reports to it while being destroyed; the listener
    // is deliberately still registered then.
    Recorder recorder;

    {
        core::Ref<AsyncThreadedTask> t (new AsyncThreadedTask (new ScriptedTask ("t", [] (ScriptedTask&) { return true; }), 0.0f, 0));
        t->addListener (&recorder);
        // The change is made on the inner task. The asynchronous one only notes it as pending, and
        // nothing reaches the recorder until a message or the destructor delivers it.
        t->getDecoratedTask()->setProgress (30.0f);
        EXPECT_TRUE (t->isUpdatePending());
        EXPECT_TRUE (recorder.events.isEmpty());
        // Drops the last reference, so the destructor runs here, before any message has been
        // handled.
        t = nullptr;
    }

    EXPECT_EQ (recorder.events, juce::StringArray ({ "progress 30" }));
    ASSERT_TRUE (test_support::runPostedMessages());   // the message posted meanwhile reaches nobody
    EXPECT_EQ (recorder.events.size(), 1);
}

TEST (AsyncThreadedTask, CancellingARunningTaskEndsItAsAborted)
{
    TaskManager manager (1);
    // Never signalled: the gated task can leave its loop only by seeing the stop request, and then
    // returns false.
    juce::WaitableEvent never { true };
    Started started (manager, makeGatedTask ("long", never));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return started.task->getDecoratedTask()->isRunning(); }));

    started.task->cancel();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return started.ended(); }));
    EXPECT_EQ (started.recorder.events, juce::StringArray ({ "aborted" }));
    EXPECT_TRUE (started.recorder.allOnMessageThread);
    EXPECT_FALSE (started.task->hasSucceeded());
}

TEST (TaskManager, RemovingAQueuedJobAbortsItAtOnce)
{
    TaskManager manager (1);
    juce::WaitableEvent gate { true };
    Started blocker (manager, makeGatedTask ("blocker", gate));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return blocker.task->getDecoratedTask()->isRunning(); }));

    RunLog log;
    Started queued (manager, makeLoggedTask ("queued", log));
    // The job has not started, so removing it succeeds even with a wait of 0. Its listener still
    // hears of the abort through the message loop.
    EXPECT_TRUE (manager.removeJob (queued.task->getJob(), false, 0));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return queued.ended(); }));
    EXPECT_EQ (queued.recorder.events, juce::StringArray ({ "aborted" }));

    // A running job without interruption: the wait times out and nothing is undone.
    EXPECT_FALSE (manager.removeJob (blocker.task->getJob(), false, 20));
    gate.signal();
    EXPECT_TRUE (manager.waitForJobToFinish (blocker.task->getJob(), 10000));
    // The removed job's body never ran, even though the blocker it was queued behind has finished.
    EXPECT_TRUE (log.get().isEmpty());
}

TEST (TaskManager, PauseInterruptsPausableTasksWhichRunAgainAfterResume)
{
    TaskManager manager (2);
    std::atomic<int> runs { 0 };
    juce::WaitableEvent gate { true };

    // Counts its starts and returns false when interrupted, so a second start shows that the pool
    // ran the whole body again rather than continuing it.
    Started pausable (manager, new ScriptedTask ("pausable", [&] (ScriptedTask& t)
    {
        ++runs;

        while (! gate.wait (1))
            if (! t.shouldContinue())
                return false;

        return true;
    }), 0.0f, 0);

    // Ignores stop requests and declares itself not pausable. The flag is set before the task is
    // handed over, because from then on a worker may read it.
    auto* stubbornTask = makeGatedTask ("stubborn", gate, false);
    stubbornTask->pausable = false;
    Started stubborn (manager, stubbornTask, 0.0f, 1);

    // Both must be running before the pause; a job still in the queue would not test the
    // interruption.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return runs.load() == 1 && stubbornTask->isRunning(); }));

    // Succeeds while the stubborn task is still in its loop, since the gate is closed: a pause
    // does not wait for tasks that cannot be paused.
    EXPECT_TRUE (manager.pause (10000));
    EXPECT_TRUE (manager.isPaused());
    EXPECT_TRUE (manager.pause (0));   // nested: at once
    // The interrupted run returned false, but that is no abort: the task stays unfinished and is
    // kept for later.
    EXPECT_FALSE (pausable.ended());

    // Pauses are counted. Two calls to pause() need two to resume(), so the first one leaves the
    // pool paused.
    manager.resume();
    EXPECT_TRUE (manager.isPaused());
    manager.resume();
    EXPECT_FALSE (manager.isPaused());

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return runs.load() == 2; }));
    gate.signal();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return pausable.ended() && stubborn.ended(); }));
    // Only the last event is checked, so reports left over from the interrupted run would not
    // matter.
    EXPECT_EQ (pausable.recorder.events.getReference (pausable.recorder.events.size() - 1), "finished 100");
    EXPECT_EQ (stubborn.recorder.events, juce::StringArray ({ "finished 100" }));

    {
        const task::TaskManagerScopedPause scopedPause (manager);
        EXPECT_TRUE (manager.isPaused());
    }

    EXPECT_FALSE (manager.isPaused());
    manager.resume();   // without a pause: nothing
    EXPECT_FALSE (manager.isPaused());
}

TEST (TaskManager, IdleWorkersEndAndANewJobStartsThemAgain)
{
    TaskManager manager (2, 50);
    RunLog log;
    // Workers are not started with the pool but when a job needs them.
    EXPECT_EQ (manager.getNumRunningWorkers(), 0);

    {
        Started first (manager, makeLoggedTask ("first", log));
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return first.ended(); }));
    }

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return manager.getNumRunningWorkers() == 0; }, 60000));

    // Goes to worker 1, whereas the first job used worker 0, after the count of running workers
    // has dropped to none.
    Started second (manager, makeLoggedTask ("second", log), 0.0f, 1);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return second.ended(); }));
    EXPECT_EQ (log.get(), juce::StringArray ({ "first", "second" }));
}

TEST (TaskManager, ManyThreadsQueueJobsWhileWorkersComeAndGo)
{
    TaskManager manager (3, 1);
    std::atomic<int> done { 0 };
    // One list per thread, so each thread appends to its own without a lock. The lists keep the
    // jobs referenced until the test ends.
    std::vector<core::Ref<task::ThreadPoolTaskJob>> jobs[4];
    std::vector<std::thread> threads;

    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back ([&, t]
        {
            for (int i = 0; i < 50; ++i)
            {
                // Priority and worker both run through 0, 1 and 2, which spreads the jobs over all
                // three queues while other threads add theirs.
                core::Ref<task::ThreadPoolTaskJob> job (new task::ThreadPoolTaskJob (
                    new ScriptedTask ("j", [&] (ScriptedTask&) { ++done; return true; }), (float) (i % 3), i % 3, nullptr));
                jobs[t].push_back (job);
                manager.addJob (job);

                if (i % 10 == 0)
                    juce::Thread::sleep (3);   // lets the workers go idle now and then
            }
        });
    }

    for (auto& thread : threads)
        thread.join();

    // Four threads with 50 jobs each make 200. A job lost while its worker was going idle would
    // leave the count short and run into the time limit.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return done.load() == 200; }, 30000));
    // The counter rises inside the body, so the last job may still be returning at this point;
    // this call waits for it.
    EXPECT_TRUE (manager.removeAllJobs (false, 10000));
}

TEST (TaskManager, ShutdownAsksJobsToStopAndWaitsInBoundedTime)
{
    juce::WaitableEvent gate { true };
    TaskManager manager (1);
    Started obedient (manager, makeGatedTask ("obedient", gate));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return obedient.task->getDecoratedTask()->isRunning(); }));

    // The result names the jobs that did not stop. The gate stays closed, so this one can end only
    // by obeying the stop request.
    EXPECT_TRUE (manager.shutdown().isEmpty());
    EXPECT_EQ (manager.getNumRunningWorkers(), 0);
    EXPECT_TRUE (manager.shutdown().isEmpty());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return obedient.ended(); }));
    EXPECT_EQ (obedient.recorder.events, juce::StringArray ({ "aborted" }));
}

/** A job that ignores its stop request outlives the pool and its own asynchronous task: it is
    reported, its worker is not killed, and what it touches afterwards is still alive. */
TEST (TaskManager, AJobThatWillNotStopIsReportedAndLeftToFinishSafely)
{
    // Captured by reference in a body that outlives the pool, so these stand outside the inner
    // block and the test waits for the worker before leaving.
    juce::WaitableEvent release { true }, finished { true };
    std::atomic<bool> sawStop { false };

    auto* stubborn = new ScriptedTask ("stubborn", [&] (ScriptedTask& t)
    {
        // Remembers that a stop was requested but keeps looping; only the release event ends the
        // loop.
        while (! release.wait (1))
            sawStop = sawStop || ! t.shouldContinue();

        // The job's own memory, used after everything that owned it was destroyed.
        t.setStatus ("still here");
        t.setProgress (99.0f);
        t.setProperty (lube::Id (1), lube::Value (std::int32_t (1)));
        finished.signal();
        return true;
    });

    Recorder recorder;
    {
        auto manager = std::make_unique<TaskManager> (1);
        core::Ref<AsyncThreadedTask> async (new AsyncThreadedTask (stubborn, 0.0f, 0));
        async->addListener (&recorder);
        async->execute (manager.get());
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return stubborn->isRunning(); }));

        EXPECT_EQ (manager->shutdown(), juce::StringArray ({ "stubborn" }));
        EXPECT_TRUE (sawStop.load());
        manager.reset();
        // Removed before the task is dropped, so that the late reports from the job find no
        // recorder.
        async->removeListener (&recorder);
        async = nullptr;
    }

    release.signal();
    EXPECT_TRUE (finished.wait (10000));
    // Static, because the pool no longer exists. The finished event is signalled inside the body,
    // so the worker still has code to run after it.
    EXPECT_TRUE (TaskManager::waitForAbandonedWorkers (10000));
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_FALSE (recorder.events.contains ("finished 100"));
}

} // namespace task_manager_test
