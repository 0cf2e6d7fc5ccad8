/*
 * Runs one background thread that carries out the queued work of all registered streams. Streams
 * enter and leave a shared list from other threads, while the loop in run works through a copy of
 * that list. One lock guards the list and a second is held around each request, which lets a
 * stream be removed without being in use.
 */
#include "ombra/rec/SharedAsynchronousOutputStreamThread.h"

#include "ombra/rec/AsynchronousOutputStream.h"

#include <algorithm>
#include <memory>

namespace rec
{

namespace shared_asynchronous_output_stream_thread
{
constexpr int idleWaitMs = 500;
juce::CriticalSection instanceLock;
std::unique_ptr<SharedAsynchronousOutputStreamThread> instance;
} // namespace shared_asynchronous_output_stream_thread

SharedAsynchronousOutputStreamThread& SharedAsynchronousOutputStreamThread::getInstance()
{
    using namespace shared_asynchronous_output_stream_thread;
    // Creation and deletion share this lock, so two threads asking at once get the same instance.
    const juce::ScopedLock sl (instanceLock);
    if (instance == nullptr)
        instance.reset (new SharedAsynchronousOutputStreamThread());
    return *instance;
}

void SharedAsynchronousOutputStreamThread::deleteInstance()
{
    using namespace shared_asynchronous_output_stream_thread;
    const juce::ScopedLock sl (instanceLock);
    instance.reset();
}

SharedAsynchronousOutputStreamThread::SharedAsynchronousOutputStreamThread()
    : juce::Thread ("SharedAsynchronousOutputStreamThread")
{
    startThread (juce::Thread::Priority::low);
}

SharedAsynchronousOutputStreamThread::~SharedAsynchronousOutputStreamThread()
{
    // Waits without a time limit, so a request in progress is completed rather than cut off.
    stopThread (-1);
}

void SharedAsynchronousOutputStreamThread::registerStream (AsynchronousOutputStream* stream)
{
    {
        const juce::ScopedLock sl (listLock);
        streams.push_back (stream);
    }
    notify();
}

void SharedAsynchronousOutputStreamThread::unregisterStream (AsynchronousOutputStream* stream)
{
    // Taken before listLock because servePass also reaches listLock, through isRegistered, while
    // holding serveLock; the opposite order could deadlock.
    const juce::ScopedLock served (serveLock);
    const juce::ScopedLock sl (listLock);
    streams.erase (std::remove (streams.begin(), streams.end(), stream), streams.end());
}

bool SharedAsynchronousOutputStreamThread::isRegistered (AsynchronousOutputStream* stream)
{
    const juce::ScopedLock sl (listLock);
    return std::find (streams.begin(), streams.end(), stream) != streams.end();
}

bool SharedAsynchronousOutputStreamThread::servePass()
{
    std::vector<AsynchronousOutputStream*> copy;
    {
        const juce::ScopedLock sl (listLock);
        // Working on a copy keeps listLock free during slow requests, so registering does not wait
        // for them.
        copy = streams;
    }

    bool anyWork = false;
    for (auto* stream : copy)
    {
        // Locked per stream rather than per pass, so a thread that unregisters can get in between
        // two requests.
        const juce::ScopedLock served (serveLock);
        // The address may belong to a stream registered after the copy was taken: it is served,
        // being alive while registered; an unregistered one is skipped.
        if (isRegistered (stream) && stream->performOneRequest())
            anyWork = true;
    }
    return anyWork;
}

void SharedAsynchronousOutputStreamThread::run()
{
    // Passes follow each other without a pause while there is work. A notify sent during a pass is
    // not lost: the event stays signalled and the next wait returns at once.
    while (! threadShouldExit())
        if (! servePass())
            wait (shared_asynchronous_output_stream_thread::idleWaitMs);
}

} // namespace rec
