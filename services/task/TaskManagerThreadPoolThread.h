#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace task
{

struct TaskManagerPool;

/** One worker of the task pool, named "Pool": runs the jobs queued for its index. */
class TaskManagerThreadPoolThread : public juce::Thread
{
public:
    TaskManagerThreadPoolThread (std::shared_ptr<TaskManagerPool> pool, int index);

    /** Only destroyed once its thread has ended: the pool never stops a thread by force. */
    ~TaskManagerThreadPoolThread() override;

    int getIndex() const noexcept { return index; }

private:
    void run() override;

    const std::shared_ptr<TaskManagerPool> pool;
    const int index;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaskManagerThreadPoolThread)
};

} // namespace task
