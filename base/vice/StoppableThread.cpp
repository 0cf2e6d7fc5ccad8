/*
 * Forwards both calls to the thread, whose exit flag holds the state.
 */
#include "base/vice/StoppableThread.h"

namespace vice
{

bool StoppableThread::shouldStop()
{
    return thread->threadShouldExit();
}

void StoppableThread::requestStop()
{
    thread->signalThreadShouldExit();
}

} // namespace vice
