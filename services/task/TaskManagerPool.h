#pragma once

#include "base/core/Ref.h"
#include "services/task/ThreadPoolTaskJob.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <set>
#include <vector>

namespace task
{

class TaskManager;
class TaskManagerThreadPoolThread;

/** The state a task::TaskManager shares with its workers: the queue, the job flags and the lock
    guarding both. Shared, so a worker that outlives its manager (its task would not stop) still has
    it. */
struct TaskManagerPool
{
    TaskManagerPool (TaskManager& owner, int numThreads, int idleStopMs);

    struct JobOrder
    {
        /** Priority, then queueing order, then address: ascending. */
        bool operator() (const core::Ref<ThreadPoolTaskJob>& a, const core::Ref<ThreadPoolTaskJob>& b) const noexcept;
    };

    using JobSet = std::set<core::Ref<ThreadPoolTaskJob>, JobOrder>;

    /** On worker `index`: runs the best job for it, if any and unless paused; true when one ran. */
    bool runNextJob (int index, TaskManagerThreadPoolThread& worker);

    /** Takes the job out of the queue and tells its listener how it ended; under the lock. The job is
        taken by value: it may be the queue's own reference. */
    void retire (core::Ref<ThreadPoolTaskJob> job, bool finished);

    /** Whether the queue holds the job; under the lock. */
    bool holds (const core::Ref<ThreadPoolTaskJob>& job) const { return jobs.count (job) > 0; }

    /** Tells every worker to exit, last first; under the lock. */
    void tellWorkersToExit();

    const int numThreads;
    const int idleStopMs;

    juce::CriticalSection lock;
    JobSet jobs;
    std::vector<std::unique_ptr<TaskManagerThreadPoolThread>> threads;
    int pauseCount = -1;
    TaskManager* owner;   // the run context of the tasks; null once the manager is gone

    std::atomic<juce::uint32> lastJobEndMs { 0 };
};

} // namespace task
