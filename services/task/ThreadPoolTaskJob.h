#pragma once

#include "base/core/Ref.h"
#include "base/core/RefCounted.h"
#include "services/task/Task.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace task
{

class TaskManager;
class ThreadPoolTaskJobListener;
struct TaskManagerPool;

/** The pool's record of one task to run: its priority, the index of the worker that must run it and
    the flags the pool keeps about it. Shared by reference count between its owner and the pool, so
    a worker still running it never runs on freed memory. Its flags are guarded by the pool's lock. */
class ThreadPoolTaskJob : public core::RefCounted
{
public:
    /** Run results. */
    enum Result { aborted = 0, completed = 1, paused = 2 };

    /** A NaN priority counts as the lowest one. The listener is not owned; it may be null. */
    ThreadPoolTaskJob (core::Ref<Task> task, float priority, int threadIndex, ThreadPoolTaskJobListener* listener);
    ~ThreadPoolTaskJob() override;

    /** Executes the task with the context; on the pool thread that runs the job. */
    virtual Result runJob (void* context);

    const juce::String& getName() const noexcept { return name; }
    Task& getTask() const noexcept { return *task; }
    float getPriority() const noexcept { return priority; }
    int getThreadIndex() const noexcept { return threadIndex; }

private:
    friend class TaskManager;
    friend struct TaskManagerPool;

    const juce::String name;
    const float priority;
    const int threadIndex;
    const core::Ref<Task> task;

    // Guarded by the pool's lock.
    bool shouldStop = false, isActive = false, hasReturned = false;
    std::int64_t sequence = -1;
    ThreadPoolTaskJobListener* listener;

    // The pool the job is queued in; its own small lock, since it says which pool lock to take.
    std::mutex poolLock;
    std::shared_ptr<TaskManagerPool> pool;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreadPoolTaskJob)
};

} // namespace task
