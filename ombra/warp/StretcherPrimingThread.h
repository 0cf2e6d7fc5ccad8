#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

namespace ombra
{

class ElastiqueStretcher;

/** The one "StretcherPriming" thread: resets the spare kit of every registered stretcher once the
    audio thread has swapped it in and out, so that a stretcher starting again never pays for a reset
    on the audio thread. Created on first use, deleted at shut-down.

    The audio thread never wakes it (that would be a system call there): while it has stretchers it
    looks at them every pollIntervalMs. */
class StretcherPrimingThread : public juce::DeletedAtShutdown, private juce::Thread
{
public:
    static constexpr int pollIntervalMs = 2;

    ~StretcherPrimingThread() override;

    static StretcherPrimingThread* getInstance();

    /** Any thread but the audio thread. */
    void add (ElastiqueStretcher* stretcher);
    /** Any thread but the audio thread: waits for a pass in progress to end; the stretcher is never
        touched again once this returns. */
    void remove (ElastiqueStretcher* stretcher);

    static inline std::atomic<int> liveInstances { 0 };

private:
    StretcherPrimingThread();
    void run() override;
    /** Returns whether there are stretchers to look after. */
    bool primePass();

    juce::CriticalSection lock;
    std::vector<ElastiqueStretcher*> stretchers;
};

} // namespace ombra
