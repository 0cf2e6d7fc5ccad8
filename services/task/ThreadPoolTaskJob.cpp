/*
 * Takes a task's name and priority once, then runs it and sorts the outcome into completed, paused
 * or aborted.
 */
#include "services/task/ThreadPoolTaskJob.h"

#include <cmath>
#include <limits>

namespace task
{

// The name must be read before the reference is moved into task; the order of the members in the
// class ensures it.
ThreadPoolTaskJob::ThreadPoolTaskJob (core::Ref<Task> taskToRun, float jobPriority, int index, ThreadPoolTaskJobListener* jobListener)
    : name (taskToRun->getName()),
      priority (std::isnan (jobPriority) ? -std::numeric_limits<float>::infinity() : jobPriority),
      threadIndex (index),
      task (std::move (taskToRun)),
      listener (jobListener)
{
}

ThreadPoolTaskJob::~ThreadPoolTaskJob() = default;

ThreadPoolTaskJob::Result ThreadPoolTaskJob::runJob (void* context)
{
    if (task->execute (context))
        return completed;

    return task->isPauseRequested() ? paused : aborted;
}

} // namespace task
