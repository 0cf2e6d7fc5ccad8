#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace video
{

class SourceVideoServer;

/** The exact seeks of one decoder server that run away from the thread asking for them (the
    render thread sets a cue, a locator or a loop start): on a process-wide pool of two threads
    that every server shares. A seek asked while no file is open waits until the open starts it.
    The server must outlive its jobs: it cancels them (waiting) before it goes. Any thread. */
class SourceVideoSeekJobs
{
public:
    explicit SourceVideoSeekJobs (SourceVideoServer& server) : server (server) {}

    /** Queues the exact seek now when a file is open, else keeps it (the last one asked) for startPending. */
    void seekToAsync (double time, bool flag, bool fileOpen);
    /** Queues the seek kept while no file was open, if any. */
    void startPending();
    /** Interrupts this server's seeks and waits (-1: for ever) until none runs; other servers'
        seeks in the shared pool go on. */
    void cancel (int timeoutMs);

    /** Exact seeks of any server waiting or running in the shared pool. */
    static int getNumJobs();

private:
    class Job;

    void queue (double time, bool flag);

    SourceVideoServer& server;
    juce::CriticalSection lock;
    std::atomic<bool> pending { false };
    double pendingTime = 0.0;
    bool pendingFlag = false;

    JUCE_DECLARE_NON_COPYABLE (SourceVideoSeekJobs)
};

} // namespace video
