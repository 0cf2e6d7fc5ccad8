#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace ombra
{

class BidirectionalBufferingAudioSource;

/** The one "BidirectionalAudioBuffering" thread: keeps the windows of every registered buffering source
    filled, one step per source per pass. Created on first use, deleted at shut-down.

    A step reads a file and may take as long as the disk does; the lock is never held across one,
    only while the next source is picked and marked as the one being filled.

    Nobody wakes it from the audio thread (that would be a system call there): while it has sources it
    looks at them every pollIntervalMs, and sooner while there is work. */
class SharedBidirectionalBufferingAudioSourceThread : public juce::DeletedAtShutdown, private juce::Thread
{
public:
    ~SharedBidirectionalBufferingAudioSourceThread() override;

    static SharedBidirectionalBufferingAudioSourceThread* getInstance();

    /** Any thread but the audio thread; returns at once. The source is filled from the next step on. */
    void addSource (BidirectionalBufferingAudioSource* source);
    /** Any thread but the audio thread: the source is never filled again once this returns. Waits
        only while this very source is being filled: a step stuck in another source's file (a
        stalled disk) holds up no other source's registration. */
    void removeSource (BidirectionalBufferingAudioSource* source);
    static constexpr int pollIntervalMs = 2;

    static inline std::atomic<int> liveInstances { 0 };

private:
    SharedBidirectionalBufferingAudioSourceThread();
    void run() override;
    /** One step for each source, each taken without the lock held; returns whether any source had
        work, and whether there are sources at all. */
    bool fillPass (bool& anySources);
    /** The source at index under the lock, marked as the one being filled; null past the end. */
    BidirectionalBufferingAudioSource* beginStep (size_t index);
    void endStep();

    std::mutex lock;
    std::condition_variable stepEnded;
    std::vector<BidirectionalBufferingAudioSource*> sources;
    BidirectionalBufferingAudioSource* filling = nullptr;
};

} // namespace ombra
