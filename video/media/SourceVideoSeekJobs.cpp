/*
 * Turns a seek request into a job on a pool shared by the whole process, so the caller does not
 * wait for decoding. With a file open the request is queued at once; otherwise its values are kept
 * under the lock and a flag is raised, which startPending clears as it queues them. Cancelling
 * picks out one server's jobs by the server each job holds.
 */
#include "video/media/SourceVideoSeekJobs.h"

#include "base/vice/StoppableThreadPoolJob.h"
#include "video/media/SourceVideoServer.h"

namespace video
{

namespace source_video_seek_jobs
{
juce::ThreadPool& pool()
{
    static juce::ThreadPool threads (2);
    return threads;
}
} // namespace source_video_seek_jobs

class SourceVideoSeekJobs::Job final : public juce::ThreadPoolJob
{
public:
    Job (SourceVideoServer& s, double t, bool f) : juce::ThreadPoolJob ("SeekToAndWaitJob"), server (s), time (t), flag (f) {}

    JobStatus runJob() override
    {
        // A job told to exit before its turn skips the seek; one already seeking is reached
        // through the stop object handed to the server.
        if (! shouldExit())
        {
            vice::StoppableThreadPoolJob stop (*this);
            server.seekTo (time, flag, &stop);
        }
        return jobHasFinished;
    }

    const SourceVideoServer& getServer() const noexcept { return server; }

private:
    SourceVideoServer& server;
    const double time;
    const bool flag;
};

void SourceVideoSeekJobs::seekToAsync (double time, bool flag, bool fileOpen)
{
    {
        // The values are stored before pending is raised, so a startPending that sees the flag
        // reads this request or a newer one.
        const juce::ScopedLock sl (lock);
        pendingTime = time;
        pendingFlag = flag;
    }
    if (fileOpen)
        queue (time, flag);
    else
        pending = true;
}

void SourceVideoSeekJobs::startPending()
{
    if (! pending.exchange (false))
        return;
    double time;
    bool flag;
    {
        const juce::ScopedLock sl (lock);
        time = pendingTime;
        flag = pendingFlag;
    }
    queue (time, flag);
}

void SourceVideoSeekJobs::queue (double time, bool flag)
{
    // The pool owns the job and deletes it once it is done or removed.
    source_video_seek_jobs::pool().addJob (new Job (server, time, flag), true);
}

void SourceVideoSeekJobs::cancel (int timeoutMs)
{
    // Only this server's seeks: the other servers of the process keep theirs.
    struct Mine final : juce::ThreadPool::JobSelector
    {
        explicit Mine (const SourceVideoServer& s) : owner (s) {}
        bool isJobSuitable (juce::ThreadPoolJob* job) override
        {
            auto* seek = dynamic_cast<Job*> (job);
            return seek != nullptr && &seek->getServer() == &owner;
        }
        const SourceVideoServer& owner;
    } mine (server);
    source_video_seek_jobs::pool().removeAllJobs (true, timeoutMs, &mine);
}

int SourceVideoSeekJobs::getNumJobs()
{
    return source_video_seek_jobs::pool().getNumJobs();
}

} // namespace video
