/*
 * Keeps one worker thread asking the pool for jobs of its index, waiting up to 500 ms whenever
 * runNextJob returns false, until the thread is told to exit.
 */
#include "services/task/TaskManagerThreadPoolThread.h"

#include "services/task/TaskManagerPool.h"

namespace task
{

TaskManagerThreadPoolThread::TaskManagerThreadPoolThread (std::shared_ptr<TaskManagerPool> owningPool, int workerIndex)
    : juce::Thread ("Pool"), pool (std::move (owningPool)), index (workerIndex)
{
}

TaskManagerThreadPoolThread::~TaskManagerThreadPoolThread()
{
    jassert (! isThreadRunning());
}

void TaskManagerThreadPoolThread::run()
{
    while (! threadShouldExit())
        if (! pool->runNextJob (index, *this))
            wait (500);
}

} // namespace task
