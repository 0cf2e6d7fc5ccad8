#pragma once

namespace vice
{

/** Lets a long operation ask whether it should stop, and be told to, without knowing whether it runs
    on a thread of its own (StoppableThread) or as a job of a thread pool (StoppableThreadPoolJob).
    The adapters are small objects made on the worker's stack and passed down by reference; they are
    never deleted through this interface, hence the protected destructor. */
class StoppableObject
{
public:
    /** Any thread. True once a stop has been requested. */
    virtual bool shouldStop() = 0;

    /** Any thread. Asks the work to stop at its next check; neither waits nor stops it by force. */
    virtual void requestStop() = 0;

protected:
    ~StoppableObject() = default;
};

} // namespace vice
