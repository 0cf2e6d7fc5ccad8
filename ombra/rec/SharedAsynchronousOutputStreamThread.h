#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace rec
{

class AsynchronousOutputStream;

/** The one thread that performs the queued requests of every asynchronous output stream, one
    request per stream per pass, and waits up to 500 ms when none had work. */
class SharedAsynchronousOutputStreamThread : public juce::Thread
{
public:
    /** Created and started on first use. Any thread. */
    static SharedAsynchronousOutputStreamThread& getInstance();
    /** Stops and deletes the thread; later streams create a new one. Call when no stream is alive. */
    static void deleteInstance();

    ~SharedAsynchronousOutputStreamThread() override;

    /** Any thread. Wakes the thread. */
    void registerStream (AsynchronousOutputStream* stream);
    /** Any thread. Returns once no request of the stream is being performed; afterwards the thread
        never touches it again, even when a new stream later takes its address. */
    void unregisterStream (AsynchronousOutputStream* stream);
    bool isRegistered (AsynchronousOutputStream* stream);

private:
    SharedAsynchronousOutputStreamThread();
    void run() override;
    bool servePass();

    // Held while a request is performed, so unregistering waits for it. Order: serveLock, listLock.
    juce::CriticalSection serveLock, listLock;
    std::vector<AsynchronousOutputStream*> streams;
};

} // namespace rec
