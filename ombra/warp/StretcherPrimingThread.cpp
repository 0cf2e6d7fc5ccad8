/*
 * Keeps a list of stretchers and, on a background thread, asks each in turn to prime its spare.
 * One lock guards the list and is held through a pass, so a stretcher cannot be removed while it
 * is being primed. The thread polls while the list has entries and otherwise sleeps until add() or
 * the destructor notifies it.
 */
#include "ombra/warp/StretcherPrimingThread.h"

#include "ombra/warp/ElastiqueStretcher.h"

#include <algorithm>

namespace ombra
{

namespace stretcher_priming_thread
{
juce::CriticalSection instanceLock;
StretcherPrimingThread* instance = nullptr;
} // namespace stretcher_priming_thread

StretcherPrimingThread::StretcherPrimingThread() : juce::Thread ("StretcherPriming")
{
    ++liveInstances;
    startThread (juce::Thread::Priority::high);
}

StretcherPrimingThread::~StretcherPrimingThread()
{
    signalThreadShouldExit();
    juce::Thread::notify();
    // A timeout of -1 waits without limit for the pass in progress to finish.
    stopThread (-1);

    {
        const juce::ScopedLock sl (stretcher_priming_thread::instanceLock);

        if (stretcher_priming_thread::instance == this)
            stretcher_priming_thread::instance = nullptr;
    }

    --liveInstances;
}

StretcherPrimingThread* StretcherPrimingThread::getInstance()
{
    using namespace stretcher_priming_thread;
    const juce::ScopedLock sl (instanceLock);

    if (instance == nullptr)
        instance = new StretcherPrimingThread();

    return instance;
}

void StretcherPrimingThread::add (ElastiqueStretcher* stretcher)
{
    {
        const juce::ScopedLock sl (lock);
        // Adding a stretcher twice leaves one entry.
        if (std::find (stretchers.begin(), stretchers.end(), stretcher) == stretchers.end())
            stretchers.push_back (stretcher);
    }

    juce::Thread::notify();
}

void StretcherPrimingThread::remove (ElastiqueStretcher* stretcher)
{
    // The lock is held for a whole pass: taking it waits for a pass in progress to end.
    const juce::ScopedLock sl (lock);
    stretchers.erase (std::remove (stretchers.begin(), stretchers.end(), stretcher), stretchers.end());
}

bool StretcherPrimingThread::primePass()
{
    const juce::ScopedLock sl (lock);

    for (auto* stretcher : stretchers)
    {
        // Checked between stretchers, so that stopping waits for one priming at most, not the
        // whole list.
        if (threadShouldExit())
            break;

        stretcher->primeSpare();
    }

    return ! stretchers.empty();
}

void StretcherPrimingThread::run()
{
    // A notify that lands between the pass and the wait stays signalled, so the endless wait
    // returns at once.
    while (! threadShouldExit())
        wait (primePass() ? pollIntervalMs : -1);
}

} // namespace ombra
