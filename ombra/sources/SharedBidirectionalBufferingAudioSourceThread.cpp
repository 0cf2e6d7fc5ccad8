#include "ombra/sources/SharedBidirectionalBufferingAudioSourceThread.h"

#include "ombra/sources/BidirectionalBufferingAudioSource.h"

#include <algorithm>

namespace ombra
{

namespace shared_bidirectional_buffering_thread
{
juce::CriticalSection instanceLock;
SharedBidirectionalBufferingAudioSourceThread* instance = nullptr;
} // namespace shared_bidirectional_buffering_thread

SharedBidirectionalBufferingAudioSourceThread::SharedBidirectionalBufferingAudioSourceThread()
    : juce::Thread ("BidirectionalAudioBuffering")
{
    ++liveInstances;
    startThread (juce::Thread::Priority::high);
}

SharedBidirectionalBufferingAudioSourceThread::~SharedBidirectionalBufferingAudioSourceThread()
{
    signalThreadShouldExit();
    juce::Thread::notify();
    stopThread (-1);

    {
        const juce::ScopedLock sl (shared_bidirectional_buffering_thread::instanceLock);

        if (shared_bidirectional_buffering_thread::instance == this)
            shared_bidirectional_buffering_thread::instance = nullptr;
    }

    --liveInstances;
}

SharedBidirectionalBufferingAudioSourceThread* SharedBidirectionalBufferingAudioSourceThread::getInstance()
{
    using namespace shared_bidirectional_buffering_thread;
    const juce::ScopedLock sl (instanceLock);

    if (instance == nullptr)
        instance = new SharedBidirectionalBufferingAudioSourceThread();

    return instance;
}

void SharedBidirectionalBufferingAudioSourceThread::queue (BidirectionalBufferingAudioSource* source, bool add)
{
    {
        // The lock is held for a whole pass: taking it waits for a pass in progress to end.
        const juce::ScopedLock sl (lock);
        requests.push_back ({ source, add });
    }

    juce::Thread::notify();
}

void SharedBidirectionalBufferingAudioSourceThread::addSource (BidirectionalBufferingAudioSource* source)
{
    queue (source, true);
}

void SharedBidirectionalBufferingAudioSourceThread::removeSource (BidirectionalBufferingAudioSource* source)
{
    queue (source, false);
}

void SharedBidirectionalBufferingAudioSourceThread::applyRequests()
{
    for (const auto& r : requests)
    {
        const auto found = std::find (sources.begin(), sources.end(), r.source);

        if (r.add && found == sources.end())
            sources.push_back (r.source);
        else if (! r.add && found != sources.end())
            sources.erase (found);
    }

    requests.clear();
}

bool SharedBidirectionalBufferingAudioSourceThread::fillPass (bool& anySources)
{
    const juce::ScopedLock sl (lock);
    applyRequests();
    anySources = ! sources.empty();
    bool worked = false;

    for (auto* source : sources)
    {
        if (threadShouldExit())
            break;

        worked = source->fillStep() || worked;
    }

    return worked;
}

void SharedBidirectionalBufferingAudioSourceThread::run()
{
    while (! threadShouldExit())
    {
        bool anySources = false;
        if (fillPass (anySources))
            sleep (1);
        else
            wait (anySources ? pollIntervalMs : -1);
    }
}

} // namespace ombra
