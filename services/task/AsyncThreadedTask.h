#pragma once

#include "services/task/DecoratedTask.h"
#include "services/task/ThreadPoolTaskJob.h"
#include "services/task/ThreadPoolTaskJobListener.h"
#include "services/task/ThreadSafeAsyncUpdater.h"

#include <set>

namespace task
{

/** Runs a task on the task pool and tells its own listeners, on the message thread, what the task
    reports on its worker: updates, progress, properties, status and description changes, and its
    end. Notifications that pile up before the message thread runs are merged: at most one of each
    kind per delivery, the end always last, and never both an end with and without success.

    Start it with execute (taskManager). Destroy it on the message thread; if its job still runs
    then, the job is asked to stop and finishes without it. */
class AsyncThreadedTask : public DecoratedTask,
                          public ThreadSafeAsyncUpdater,
                          public ThreadPoolTaskJobListener
{
public:
    /** The task runs on the pool worker of that index. */
    AsyncThreadedTask (core::Ref<Task> task, float priority, int threadIndex);
    ~AsyncThreadedTask() override;

    /** Queues the job in the task::TaskManager given as context and returns true at once; false
        without a context. */
    bool run() override;

    /** Cancels the decorated task and removes the job with interruption, waiting up to 10000 ms. */
    void cancel() override;

    const core::Ref<ThreadPoolTaskJob>& getJob() const noexcept { return job; }

    // On the worker thread.
    void taskUpdated (Task*) override;
    void taskProgressChanged (Task*, float percentage) override;
    void taskPropertyChanged (Task*, lube::Id id) override;
    void taskStatusChanged (Task*) override;
    void taskDescriptionChanged (Task*) override;
    void jobAborted (ThreadPoolTaskJob*) override;
    void jobFinished (ThreadPoolTaskJob*) override;

    /** Message thread. */
    void handleAsyncUpdate() override;

private:
    enum PendingKind { updated = 0, aborted = 1, finished = 2, progress = 3, property = 4, status = 5, description = 6 };

    void addPending (PendingKind kind);

    juce::CriticalSection pendingLock;
    std::set<int> pendingKinds;
    std::set<std::uint64_t> pendingProperties;
    core::Ref<ThreadPoolTaskJob> job;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AsyncThreadedTask)
};

} // namespace task
