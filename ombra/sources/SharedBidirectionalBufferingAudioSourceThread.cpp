/*
 * Runs one background thread that goes round the registered sources and lets each do one fillStep
 * per pass. addSource and removeSource edit the list under the lock; beginStep picks a source and
 * marks it in filling under that same lock, and endStep clears the mark. That mark is what lets
 * removeSource wait for a step in progress although no lock is held during it.
 */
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
    // The exit flag is set before the wake-up, since with no sources the thread waits without a
    // timeout. stopThread (-1) then waits as long as the current step takes, so the list is not
    // destroyed under it.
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
    // Looking and creating under one lock keeps two first callers from starting two threads.
    const juce::ScopedLock sl (instanceLock);

    if (instance == nullptr)
        instance = new SharedBidirectionalBufferingAudioSourceThread();

    return instance;
}

void SharedBidirectionalBufferingAudioSourceThread::addSource (BidirectionalBufferingAudioSource* source)
{
    {
        const std::lock_guard<std::mutex> guard (lock);

        // Adding a source twice leaves one entry, so it still gets one step per pass.
        if (std::find (sources.begin(), sources.end(), source) == sources.end())
            sources.push_back (source);
    }

    // The event stays set if the thread is not waiting yet, so a source added just before an
    // endless wait still wakes it.
    juce::Thread::notify();
}

void SharedBidirectionalBufferingAudioSourceThread::removeSource (BidirectionalBufferingAudioSource* source)
{
    std::unique_lock<std::mutex> guard (lock);
    // Erased before waiting, so the source cannot be picked again; the wait releases the lock,
    // which endStep needs. Calling this from the source's own fillStep would wait forever.
    sources.erase (std::remove (sources.begin(), sources.end(), source), sources.end());
    stepEnded.wait (guard, [this, source] { return filling != source; });
}

BidirectionalBufferingAudioSource* SharedBidirectionalBufferingAudioSourceThread::beginStep (size_t index)
{
    const std::lock_guard<std::mutex> guard (lock);
    filling = index < sources.size() ? sources[index] : nullptr;
    return filling;
}

void SharedBidirectionalBufferingAudioSourceThread::endStep()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        filling = nullptr;
    }

    stepEnded.notify_all();
}

bool SharedBidirectionalBufferingAudioSourceThread::fillPass (bool& anySources)
{
    // Sources added or removed meanwhile shift the rest: one may be skipped or stepped twice in
    // this pass, which the next pass makes good.
    bool worked = false;
    size_t index = 0;

    for (; ! threadShouldExit(); ++index)
    {
        auto* source = beginStep (index);

        if (source == nullptr)
            break;

        // fillStep stands first because || would skip the call once an earlier source had reported
        // work.
        worked = source->fillStep() || worked;
        endStep();
    }

    anySources = index > 0;
    return worked;
}

void SharedBidirectionalBufferingAudioSourceThread::run()
{
    while (! threadShouldExit())
    {
        bool anySources = false;
        // After a pass with work the next follows in about 1 ms; idle sources are polled, and with
        // an empty list the thread sleeps until notified.
        if (fillPass (anySources))
            sleep (1);
        else
            wait (anySources ? pollIntervalMs : -1);
    }
}

} // namespace ombra
