#pragma once

#include "ombra/media/Cachable.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

namespace ombra
{

/** The "SharedCachableLoadingThread": gives every registered Cachable one chunk per pass, newest first.
    It ends once its list has stayed empty for the idle time (5000 ms); a registration always finds a
    running thread, whether it comes before, during or after that ending. */
class SharedCachableLoadingThread : private juce::Thread
{
public:
    ~SharedCachableLoadingThread() override;

    /** Registers (once) and wakes the thread, starting one when none runs. Any thread. */
    static void addCachable (Cachable* c);
    /** Unregisters, waiting for a chunk of it in progress. Any thread but the loading thread. */
    static void removeCachable (Cachable* c);
    /** The idle time after which the thread ends (tests shorten it). */
    static void setIdleTimeMs (int milliseconds);
    /** Whether a loading thread is running now. */
    static bool isRunning();
    /** Ends the thread (at shut-down). */
    static void deleteInstance();

private:
    SharedCachableLoadingThread();
    void run() override;
    bool loadOnePass();

    juce::CriticalSection lock;
    juce::WaitableEvent wakeUp;
    std::vector<Cachable*> cachables;
    std::atomic<bool> retired { false };
};

} // namespace ombra
