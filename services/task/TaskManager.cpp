/*
 * Queues jobs for a fixed set of workers and lets callers remove, pause, resume and wait for them.
 * The queue and job flags live in a shared pool object; this code changes them under the pool's
 * lock, then polls until the workers have reacted. A job's own poolLock guards which pool it
 * belongs to. It may be taken while the pool's lock is held, never the other way round, because
 * retire nests them in that order. Shutdown hands workers that are still busy to a process-wide
 * list, which frees them once they have ended.
 */
#include "services/task/TaskManager.h"

#include "services/task/TaskManagerPool.h"
#include "services/task/TaskManagerThreadPoolThread.h"
#include "services/task/ThreadPoolTaskJobListener.h"

#include <mutex>

namespace task
{

namespace task_manager
{

/** Workers that were still running a job when their pool shut down. They keep the pool's shared
    state and their job alive and are freed once they have ended. */
class AbandonedWorkers
{
public:
    static AbandonedWorkers& get()
    {
        static AbandonedWorkers workers;
        return workers;
    }

    void add (std::unique_ptr<TaskManagerThreadPoolThread> worker)
    {
        const std::lock_guard<std::mutex> sl (lock);
        workers.push_back (std::move (worker));
    }

    /** Frees the workers that have ended; true when none is left. */
    bool reap()
    {
        const std::lock_guard<std::mutex> sl (lock);
        // Only ended workers are destroyed, so holding the lock here does not mean waiting for a
        // job.
        std::erase_if (workers, [] (const auto& worker) { return ! worker->isThreadRunning(); });
        return workers.empty();
    }

    ~AbandonedWorkers()
    {
        // At the end of the process a worker still running is left alone: destroying it would wait
        // for its job for ever.
        for (auto& worker : workers)
            if (worker->isThreadRunning())
                worker.release();
    }

private:
    std::mutex lock;
    std::vector<std::unique_ptr<TaskManagerThreadPoolThread>> workers;
};

// Shared by all managers and incremented before use, so the first job queued in the process gets 1
// and a later one always sorts above it at equal priority.
std::atomic<std::int64_t> lastSequence { 0 };

} // namespace task_manager

TaskManager::TaskManager (int numThreads, int idleStopMs)
    : pool (std::make_shared<TaskManagerPool> (*this, numThreads, idleStopMs))
{
    // Uses the pool's count, which is at least 1, not the argument. The index given to each worker
    // is what runNextJob matches against a job's threadIndex.
    for (int i = 0; i < pool->numThreads; ++i)
        pool->threads.push_back (std::make_unique<TaskManagerThreadPoolThread> (pool, i));

    task_manager::AbandonedWorkers::get().reap();
}

TaskManager::~TaskManager()
{
    shutdown();
}

std::shared_ptr<TaskManagerPool> TaskManager::getPoolOf (const core::Ref<ThreadPoolTaskJob>& job) const
{
    // The pool's lock cannot guard this pointer, since the pool is not known until the pointer has
    // been read.
    const std::lock_guard<std::mutex> jobLock (job->poolLock);
    return job->pool;
}

bool TaskManager::pollUntil (const std::function<bool()>& done, int timeoutMs, bool deliverMessages) const
{
    const auto start = juce::Time::getMillisecondCounter();

    // The condition is tested before the time-out, so a time-out of 0 still gets one check. The
    // unsigned subtraction survives the counter wrapping: from 4294967290 to 10 counts as 16 ms.
    while (! done())
    {
        if (timeoutMs >= 0 && juce::Time::getMillisecondCounter() - start >= (juce::uint32) timeoutMs)
            return false;

        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

        // Keeps the interface alive while waiting on the message thread.
        if (deliverMessages && messageManager != nullptr && messageManager->isThisTheMessageThread())
            messageManager->runDispatchLoopUntil (2);
        else
            juce::Thread::sleep (2);
    }

    return true;
}

void TaskManager::addJob (const core::Ref<ThreadPoolTaskJob>& job)
{
    if (job == nullptr || isShutDown)
        return;

    {
        // Claims the job: of two threads adding it at once, the second finds a pool set and
        // leaves. The block ends before the pool's lock is taken, which keeps the lock order and
        // avoids a deadlock with retire.
        const std::lock_guard<std::mutex> jobLock (job->poolLock);

        if (job->pool != nullptr)
            return;

        job->pool = pool;
    }

    {
        const juce::ScopedLock sl (pool->lock);
        job->shouldStop = false;
        job->isActive = false;
        job->hasReturned = false;
        // Must be set before the insert: the sequence is part of the set's sort key, and changing
        // it on a queued job would break lookups.
        job->sequence = ++task_manager::lastSequence;
        pool->jobs.insert (job);
    }

    startWorkers();
}

void TaskManager::startWorkers()
{
    // The wait is bounded at 1000 tries of 5 ms, about 5 seconds per worker.
    for (auto& worker : pool->threads)
    {
        // A worker told to exit while idle takes no more jobs and ends promptly: wait, then restart it.
        for (int tries = 0; tries < 1000 && worker->isThreadRunning() && worker->threadShouldExit(); ++tries)
        {
            worker->notify();
            juce::Thread::sleep (5);
        }

        if (! worker->isThreadRunning())
            worker->startThread (juce::Thread::Priority::low);

        worker->notify();
    }
}

bool TaskManager::removeJob (const core::Ref<ThreadPoolTaskJob>& job, bool interrupt, int timeoutMs)
{
    if (job == nullptr || getPoolOf (job) != pool)
        return true;

    {
        const juce::ScopedLock sl (pool->lock);

        // The job may have ended between the pool check above and taking the lock, so its presence
        // is checked again.
        if (! pool->holds (job))
            return true;

        // Also covers a job that returned because of a pause: it is still queued but no longer
        // active. Holding the lock keeps a worker from starting it meanwhile.
        if (! job->isActive)
        {
            pool->retire (job, false);
            return true;
        }

        if (interrupt)
        {
            job->shouldStop = true;
            job->task->requestStop();
        }
    }

    return waitForJobToFinish (job, timeoutMs);
}

bool TaskManager::waitForJobToFinish (const core::Ref<ThreadPoolTaskJob>& job, int timeoutMs)
{
    // A job that returned as paused stays in the queue, so this keeps waiting for it until it is
    // resumed and ends, or is removed.
    return pollUntil ([this, &job]
                      {
                          const juce::ScopedLock sl (pool->lock);
                          return ! pool->holds (job);
                      },
                      timeoutMs, false);
}

bool TaskManager::removeAllJobs (bool interrupt, int timeoutMs)
{
    {
        const juce::ScopedLock sl (pool->lock);
        // Iterates over a copy because retire erases from the pool's set, which would invalidate
        // the loop's iterator.
        const auto queued = pool->jobs;

        for (const auto& job : queued)
        {
            if (! job->isActive)
            {
                pool->retire (job, false);
            }
            else if (interrupt)
            {
                job->shouldStop = true;
                job->task->requestStop();
            }
        }
    }

    return pollUntil ([this]
                      {
                          const juce::ScopedLock sl (pool->lock);
                          return pool->jobs.empty();
                      },
                      timeoutMs, false);
}

bool TaskManager::pause (int timeoutMs)
{
    std::vector<core::Ref<ThreadPoolTaskJob>> interrupted;

    {
        const juce::ScopedLock sl (pool->lock);
        const bool alreadyPaused = pool->pauseCount != -1;
        // The count is -1 when not paused. Two nested pauses take it to 0 and then 1, and two
        // resumes bring it back to -1.
        ++pool->pauseCount;

        if (alreadyPaused)
            return true;

        for (const auto& job : pool->jobs)
        {
            if (job->isActive && job->task->isPausable())
            {
                job->shouldStop = true;
                job->task->requestPause();
                interrupted.push_back (job);
            }
        }
    }

    // The vector's references keep the jobs readable even if they complete and leave the queue
    // instead of pausing; hasReturned is set in both cases.
    return pollUntil ([this, &interrupted]
                      {
                          const juce::ScopedLock sl (pool->lock);
                          return std::all_of (interrupted.begin(), interrupted.end(),
                                              [] (const auto& job) { return job->hasReturned; });
                      },
                      timeoutMs, true);
}

void TaskManager::resume()
{
    {
        const juce::ScopedLock sl (pool->lock);

        if (pool->pauseCount == -1)
            return;

        for (const auto& job : pool->jobs)
        {
            // Makes interrupted jobs eligible again, since runNextJob skips those with shouldStop
            // set. After a nested resume they still wait, because the count is not yet -1.
            if (job->shouldStop && job->hasReturned)
            {
                job->shouldStop = false;
                job->hasReturned = false;
            }
        }

        --pool->pauseCount;
    }

    for (auto& worker : pool->threads)
        worker->notify();
}

bool TaskManager::isPaused() const
{
    const juce::ScopedLock sl (pool->lock);
    return pool->pauseCount != -1;
}

int TaskManager::getNumRunningWorkers() const
{
    int running = 0;

    for (auto& worker : pool->threads)
        running += worker->isThreadRunning() ? 1 : 0;

    return running;
}

juce::StringArray TaskManager::shutdown()
{
    // Makes the destructor's call do nothing when the owner has already shut the pool down.
    if (std::exchange (isShutDown, true))
        return {};

    removeAllJobs (true, shutdownJobsTimeoutMs);

    {
        const juce::ScopedLock sl (pool->lock);
        pool->tellWorkersToExit();
    }

    // Waits without the pool's lock, because a worker needs that lock to record the end of its job
    // before it can exit.
    for (auto& worker : pool->threads)
        worker->waitForThreadToExit (shutdownWorkerTimeoutMs);

    juce::StringArray stillRunning;
    std::vector<std::unique_ptr<TaskManagerThreadPoolThread>> workers;

    {
        const juce::ScopedLock sl (pool->lock);

        for (const auto& job : pool->jobs)
            if (job->isActive)
                stillRunning.add (job->name);

        // From here the workers still running only finish their job; none of them reaches this
        // manager again.
        workers = std::move (pool->threads);
        pool->threads.clear();
        pool->owner = nullptr;
    }

    // Workers that have ended stay in the local vector and are destroyed when this method returns.
    for (auto& worker : workers)
        if (worker->isThreadRunning())
            task_manager::AbandonedWorkers::get().add (std::move (worker));

    for (const auto& name : stillRunning)
        juce::Logger::outputDebugString ("Pool: the job \"" + name + "\" did not stop; its worker is left to end by itself");

    task_manager::AbandonedWorkers::get().reap();
    return stillRunning;
}

void TaskManager::forgetJob (const core::Ref<ThreadPoolTaskJob>& job)
{
    std::shared_ptr<TaskManagerPool> jobPool;

    {
        const std::lock_guard<std::mutex> jobLock (job->poolLock);
        // The copied pointer keeps the pool, and the lock inside it, alive for the rest of this
        // method even if its manager goes away.
        jobPool = job->pool;
    }

    if (jobPool == nullptr)
    {
        job->listener = nullptr;
        return;
    }

    const juce::ScopedLock sl (jobPool->lock);
    // retire calls the listener under this same lock, so no other thread can be inside a callback
    // once it is held. Clearing it before the retire below also keeps that call silent.
    job->listener = nullptr;

    if (! jobPool->holds (job))
        return;

    if (job->isActive)
    {
        job->shouldStop = true;
        job->task->requestStop();
    }
    else
    {
        jobPool->retire (job, false);
    }
}

bool TaskManager::waitForAbandonedWorkers (int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();

    while (! task_manager::AbandonedWorkers::get().reap())
    {
        if (juce::Time::getMillisecondCounter() - start >= (juce::uint32) timeoutMs)
            return false;

        juce::Thread::sleep (5);
    }

    return true;
}

} // namespace task
