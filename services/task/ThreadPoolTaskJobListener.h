#pragma once

namespace task
{

class ThreadPoolTaskJob;

/** Told by the pool how a job ended. Called on a pool thread (or the removing thread) while the
    pool's lock is held: it must not call back into the pool. */
class ThreadPoolTaskJobListener
{
public:
    virtual void jobAborted (ThreadPoolTaskJob* job) = 0;
    virtual void jobFinished (ThreadPoolTaskJob* job) = 0;

protected:
    ~ThreadPoolTaskJobListener() = default;
};

} // namespace task
