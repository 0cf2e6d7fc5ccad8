#pragma once

#include <juce_core/juce_core.h>

namespace core
{

/** A juce::ThreadPool whose destruction waits for its jobs and its threads however long a busy
    machine takes. juce's own destructor gives running jobs five seconds and each thread half a
    second, then kills the thread: the process is left with locks held and, as the kill unwinds
    through the job, ends in an abort. Here every job is asked to stop and waited for, then each
    thread is made to end by a job of its own, so that the base destructor only joins threads that
    have finished.

    Jobs must still honour shouldExit(): one that never returns keeps its owner waiting. */
class PatientThreadPool : public juce::ThreadPool
{
public:
    using juce::ThreadPool::ThreadPool;
    ~PatientThreadPool();

private:
    void endEveryThread();

    JUCE_DECLARE_NON_COPYABLE (PatientThreadPool)
};

} // namespace core
