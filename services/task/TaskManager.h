#pragma once

#include "base/core/Ref.h"
#include "services/task/ThreadPoolTaskJob.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace task
{

struct TaskManagerPool;

/** The task pool: a fixed set of workers named "Pool" running the jobs of asynchronous tasks. Every
    job names the worker that must run it; jobs run by priority (the most recently queued first among
    equals); workers end after a spell without work and start again on demand; a pause interrupts
    the pausable tasks, which run again after the resume.

    Shutting down never stops a thread by force and never frees what a running job uses: running
    tasks are asked to stop and waited for within fixed times, and the jobs that did not stop are
    reported and left to finish on their own. */
class TaskManager
{
public:
    static constexpr int defaultIdleStopMs = 5000;
    static constexpr int shutdownJobsTimeoutMs = 4000;
    static constexpr int shutdownWorkerTimeoutMs = 500;

    /** max (1, numThreads) workers, created but not started. With idleStopMs 0 they never end idle. */
    explicit TaskManager (int numThreads, int idleStopMs = defaultIdleStopMs);

    /** shutdown(). */
    ~TaskManager();

    /** Any thread. Queues the job (once: a job queued in a pool stays as it is) and starts workers. */
    void addJob (const core::Ref<ThreadPoolTaskJob>& job);

    /** Any thread. A queued job that has not started is taken out at once and its listener told
        jobAborted; a running one is asked to stop when interrupt is set, and waited for. False when
        the time-out (negative: none) passed first. */
    bool removeJob (const core::Ref<ThreadPoolTaskJob>& job, bool interrupt, int timeoutMs);

    /** Any thread. Waits until the job has left the queue; false when the time-out passed first. */
    bool waitForJobToFinish (const core::Ref<ThreadPoolTaskJob>& job, int timeoutMs);

    /** Any thread. Takes out every job not running (their listeners told jobAborted), asks the
        running ones to stop when interrupt is set, and waits until the queue is empty. */
    bool removeAllJobs (bool interrupt, int timeoutMs);

    /** Any thread. Stops the workers from starting jobs and interrupts the pausable running tasks,
        waiting for them to return (on the message thread, messages are delivered meanwhile). A
        nested pause returns true at once; each pause needs its resume. */
    bool pause (int timeoutMs);
    void resume();
    bool isPaused() const;

    /** Message thread. Removes every job with interruption (waiting up to 4000 ms), tells the workers
        to exit and gives each 500 ms to end. Returns the names of the jobs still running: their
        workers are left to end by themselves. Later calls return nothing. */
    juce::StringArray shutdown();

    /** Workers whose thread is running now. */
    int getNumRunningWorkers() const;

    /** Any thread. For the owner of a job that goes away: its listener is told nothing more, a queued
        job is taken out and a running one asked to stop. The job itself lives on while a worker
        runs it. */
    static void forgetJob (const core::Ref<ThreadPoolTaskJob>& job);

    /** Waits until the workers left running by shutdown() have ended and frees them. */
    static bool waitForAbandonedWorkers (int timeoutMs);

private:
    std::shared_ptr<TaskManagerPool> getPoolOf (const core::Ref<ThreadPoolTaskJob>& job) const;
    void startWorkers();
    bool pollUntil (const std::function<bool()>& done, int timeoutMs, bool deliverMessages) const;

    std::shared_ptr<TaskManagerPool> pool;
    bool isShutDown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaskManager)
};

} // namespace task
