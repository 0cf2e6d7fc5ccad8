/*
 * Forwards both calls to the job, whose exit flag holds the state.
 */
#include "base/vice/StoppableThreadPoolJob.h"

namespace vice
{

bool StoppableThreadPoolJob::shouldStop()
{
    return job->shouldExit();
}

void StoppableThreadPoolJob::requestStop()
{
    job->signalJobShouldExit();
}

} // namespace vice
