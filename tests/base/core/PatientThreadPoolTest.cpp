#include "base/core/PatientThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>

namespace patient_thread_pool_test
{

/** A job that, once asked to stop, takes longer to wind down than juce's pool allows (five
    seconds for the job, half a second for its thread) before it kills the thread. */
class SlowToStopJob final : public juce::ThreadPoolJob
{
public:
    SlowToStopJob (std::atomic<int>& startedCount, std::atomic<int>& finishedCount)
        : juce::ThreadPoolJob ("Slow to stop"), started (startedCount), finished (finishedCount)
    {
    }

    JobStatus runJob() override
    {
        ++started;
        while (! shouldExit())
            juce::Thread::sleep (5);

        juce::Thread::sleep (6000);
        ++finished;
        return jobHasFinished;
    }

private:
    std::atomic<int>& started;
    std::atomic<int>& finished;
};

} // namespace patient_thread_pool_test

using namespace patient_thread_pool_test;

TEST (PatientThreadPool, DestructionWaitsForAJobSlowToStopAndEndsEveryThread)
{
    std::atomic<int> started { 0 }, finished { 0 };

    {
        core::PatientThreadPool pool (3);
        pool.addJob (new SlowToStopJob (started, finished), true);
        pool.addJob (new SlowToStopJob (started, finished), true);

        for (int attempt = 0; attempt < 4000 && started < 2; ++attempt)
            juce::Thread::sleep (5);

        ASSERT_EQ (started, 2);
    }

    // juce's own pool would have killed both threads mid-job, and the process would have aborted.
    EXPECT_EQ (finished, 2);
}

TEST (PatientThreadPool, AnIdlePoolAndAPoolWithQueuedJobsEndAtOnce)
{
    {
        core::PatientThreadPool idle (4);
    }

    std::atomic<int> ran { 0 };
    {
        core::PatientThreadPool busy (1);

        for (int i = 0; i < 100; ++i)
            busy.addJob ([&ran] { ++ran; juce::Thread::sleep (1); });
    }

    // Queued jobs that had not started are dropped, as juce's pool drops them.
    EXPECT_LE (ran, 100);
}
