#include "base/core/PatientThreadPool.h"

#include <memory>
#include <vector>

namespace core
{

namespace
{

/** Run by one pool thread, which it tells to end once the job has returned: a thread that has
    seen its exit signal takes no further job, so each such job ends a different thread. */
class EndThreadJob final : public juce::ThreadPoolJob
{
public:
    EndThreadJob() : juce::ThreadPoolJob ("End pool thread") {}

    JobStatus runJob() override
    {
        if (auto* thread = juce::Thread::getCurrentThread())
            thread->signalThreadShouldExit();
        return jobHasFinished;
    }
};

} // namespace

PatientThreadPool::~PatientThreadPool()
{
    removeAllJobs (true, -1);
    endEveryThread();
}

void PatientThreadPool::endEveryThread()
{
    std::vector<std::unique_ptr<EndThreadJob>> ends;

    for (int i = 0; i < getNumThreads(); ++i)
    {
        ends.push_back (std::make_unique<EndThreadJob>());
        addJob (ends.back().get(), false);
    }

    for (const auto& end : ends)
        waitForJobToFinish (end.get(), -1);
}

} // namespace core
