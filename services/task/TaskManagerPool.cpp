/*
 * Picks and runs jobs on behalf of the workers and takes finished ones out of the queue. A worker
 * chooses and marks a job under the lock, runs it with the lock released, then takes the lock
 * again to record the result. A job leaves the queue through retire, which tells the listener and
 * then detaches the job from the pool.
 */
#include "services/task/TaskManagerPool.h"

#include "services/task/TaskManagerThreadPoolThread.h"
#include "services/task/ThreadPoolTaskJobListener.h"

namespace task
{

TaskManagerPool::TaskManagerPool (TaskManager& manager, int threadCount, int idleMs)
    : numThreads (juce::jmax (1, threadCount)), idleStopMs (idleMs), owner (&manager)
{
}

bool TaskManagerPool::JobOrder::operator() (const core::Ref<ThreadPoolTaskJob>& a, const core::Ref<ThreadPoolTaskJob>& b) const noexcept
{
    // Jobs with (priority, sequence) of (1, 7), (2, 3) and (2, 5) sort in that order; runNextJob
    // reads from the back and so tries (2, 5) first.
    if (a->priority != b->priority)
        return a->priority < b->priority;

    if (a->sequence != b->sequence)
        return a->sequence < b->sequence;

    return std::less<ThreadPoolTaskJob*>() (a.get(), b.get());
}

bool TaskManagerPool::runNextJob (int index, TaskManagerThreadPoolThread& worker)
{
    core::Ref<ThreadPoolTaskJob> job;
    void* context = nullptr;

    {
        const juce::ScopedLock sl (lock);

        // A worker told to exit takes no more work: whoever restarts it must not wait on a job.
        if (pauseCount != -1 || worker.threadShouldExit())
            return false;

        // Highest priority first; among equals, the most recently queued.
        for (auto it = jobs.rbegin(); it != jobs.rend(); ++it)
        {
            if ((*it)->threadIndex == index && ! (*it)->isActive && ! (*it)->shouldStop)
            {
                job = *it;
                break;
            }
        }

        if (job != nullptr)
        {
            // Done under the lock and before the job counts as active: stop requests go only to
            // active jobs under this lock, so the reset cannot wipe one out.
            job->task->prepareToRun();
            job->isActive = true;
            context = owner;
        }
    }

    if (job != nullptr)
    {
        const auto result = job->runJob (context);
        lastJobEndMs.store (juce::Time::getMillisecondCounter());

        const juce::ScopedLock sl (lock);

        if (holds (job))
        {
            job->isActive = false;
            job->hasReturned = true;

            // A paused job stays queued with shouldStop still set, so the scan above passes over
            // it until resume clears the flag.
            if (result != ThreadPoolTaskJob::paused)
                retire (job, result == ThreadPoolTaskJob::completed);
        }

        return true;
    }

    // The time is shared by all workers, so a job ending on one of them restarts the idle spell
    // for the others.
    if (idleStopMs > 0 && juce::Time::getMillisecondCounter() - lastJobEndMs.load() > (juce::uint32) idleStopMs)
    {
        const juce::ScopedLock sl (lock);

        if (jobs.empty())
            tellWorkersToExit();
    }

    return false;
}

void TaskManagerPool::retire (core::Ref<ThreadPoolTaskJob> job, bool finished)
{
    job->shouldStop = true;
    jobs.erase (job);

    // Called with the pool's lock held, so forgetJob cannot clear the listener between this test
    // and the call.
    if (auto* listener = job->listener)
    {
        if (finished)
            listener->jobFinished (job.get());
        else
            listener->jobAborted (job.get());
    }

    // Last: once the job names no pool, its owner may touch its listener without the pool's lock.
    const std::lock_guard<std::mutex> jobLock (job->poolLock);
    job->pool.reset();
}

void TaskManagerPool::tellWorkersToExit()
{
    // Each worker is signalled before it is woken, so it finds the exit flag set when it wakes.
    for (auto it = threads.rbegin(); it != threads.rend(); ++it)
    {
        (*it)->signalThreadShouldExit();
        (*it)->notify();
    }
}

} // namespace task
