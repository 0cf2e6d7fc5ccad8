#include "ombra/media/SharedCachableLoadingThread.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace ombra
{

namespace shared_cachable_loading_thread
{
// Guards the instance pointer; taken before the thread's own lock, never inside it.
juce::CriticalSection instanceLock;
SharedCachableLoadingThread* instance = nullptr;
std::atomic<int> idleTimeMs { 5000 };

struct ShutdownHook : juce::DeletedAtShutdown
{
    ~ShutdownHook() override { SharedCachableLoadingThread::deleteInstance(); }
};
} // namespace shared_cachable_loading_thread

SharedCachableLoadingThread::SharedCachableLoadingThread() : juce::Thread ("SharedCachableLoadingThread")
{
}

SharedCachableLoadingThread::~SharedCachableLoadingThread()
{
    signalThreadShouldExit();
    wakeUp.signal();
    stopThread (10000);
}

void SharedCachableLoadingThread::addCachable (Cachable* c)
{
    using namespace shared_cachable_loading_thread;
    const juce::ScopedLock sl (instanceLock);

    // A thread that has ended for idleness is replaced; it leaves its loop without touching the list again.
    if (instance != nullptr && instance->retired)
        delete std::exchange (instance, nullptr);

    if (instance == nullptr)
    {
        static auto* hook = new ShutdownHook();
        juce::ignoreUnused (hook);
        instance = new SharedCachableLoadingThread();
    }

    {
        const juce::ScopedLock tl (instance->lock);

        if (std::find (instance->cachables.begin(), instance->cachables.end(), c) == instance->cachables.end())
            instance->cachables.push_back (c);
    }

    if (! instance->isThreadRunning())
        instance->startThread (juce::Thread::Priority::low); // below normal

    instance->wakeUp.signal();
}

void SharedCachableLoadingThread::removeCachable (Cachable* c)
{
    using namespace shared_cachable_loading_thread;
    const juce::ScopedLock sl (instanceLock);

    if (instance == nullptr)
        return;

    const juce::ScopedLock tl (instance->lock);
    auto& list = instance->cachables;
    list.erase (std::remove (list.begin(), list.end(), c), list.end());
    instance->wakeUp.signal();
}

void SharedCachableLoadingThread::setIdleTimeMs (int milliseconds)
{
    shared_cachable_loading_thread::idleTimeMs = milliseconds;
}

bool SharedCachableLoadingThread::isRunning()
{
    using namespace shared_cachable_loading_thread;
    const juce::ScopedLock sl (instanceLock);
    return instance != nullptr && ! instance->retired && instance->isThreadRunning();
}

void SharedCachableLoadingThread::deleteInstance()
{
    using namespace shared_cachable_loading_thread;
    const juce::ScopedLock sl (instanceLock);
    delete std::exchange (instance, nullptr);
}

bool SharedCachableLoadingThread::loadOnePass()
{
    bool moreWork = false;

    for (size_t i = std::numeric_limits<size_t>::max();;)
    {
        if (threadShouldExit())
            return false;

        const juce::ScopedLock sl (lock);
        i = std::min (i, cachables.size());

        if (i == 0)
            break;

        --i;

        if (cachables[i]->loadNextChunk())
            moreWork = true;
        else
            cachables.erase (cachables.begin() + (std::ptrdiff_t) i);
    }

    return moreWork;
}

void SharedCachableLoadingThread::run()
{
    using namespace shared_cachable_loading_thread;

    while (! threadShouldExit())
    {
        if (loadOnePass())
        {
            wait (1);
            continue;
        }

        bool empty;

        {
            const juce::ScopedLock sl (lock);
            empty = cachables.empty();
        }

        if (! empty)
        {
            wakeUp.wait (-1);
            continue;
        }

        if (wakeUp.wait (idleTimeMs.load()))
            continue;

        // Idle for the whole time: end, unless a registration arrived meanwhile. The check and the
        // retirement happen under both locks, so addCachable either sees this thread retired (and
        // replaces it) or registered its work before the check (and the loop goes on).
        const juce::ScopedLock il (instanceLock);
        const juce::ScopedLock sl (lock);

        if (cachables.empty())
        {
            retired = true;
            return;
        }
    }
}

} // namespace ombra
