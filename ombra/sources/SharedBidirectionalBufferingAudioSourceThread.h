#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

namespace ombra
{

class BidirectionalBufferingAudioSource;

/** The one "BidirectionalAudioBuffering" thread: keeps the windows of every registered buffering source
    filled, one step per source per pass. Created on first use, deleted at shut-down.

    Nobody wakes it from the audio thread (that would be a system call there): while it has sources it
    looks at them every pollIntervalMs, and sooner while there is work. */
class SharedBidirectionalBufferingAudioSourceThread : public juce::DeletedAtShutdown, private juce::Thread
{
public:
    ~SharedBidirectionalBufferingAudioSourceThread() override;

    static SharedBidirectionalBufferingAudioSourceThread* getInstance();

    /** Any thread but the audio thread: waits for a pass in progress to end. The source is filled from
        the next pass on. */
    void addSource (BidirectionalBufferingAudioSource* source);
    /** Any thread but the audio thread: waits for a pass in progress to end, and the source is never
        filled again once this returns. */
    void removeSource (BidirectionalBufferingAudioSource* source);
    static constexpr int pollIntervalMs = 2;

    static inline std::atomic<int> liveInstances { 0 };

private:
    struct Request
    {
        BidirectionalBufferingAudioSource* source;
        bool add;
    };

    SharedBidirectionalBufferingAudioSourceThread();
    void run() override;
    void applyRequests();
    /** Returns whether any source had work, and whether there are sources at all. */
    bool fillPass (bool& anySources);
    void queue (BidirectionalBufferingAudioSource* source, bool add);

    juce::CriticalSection lock;
    std::vector<BidirectionalBufferingAudioSource*> sources;
    std::vector<Request> requests;
};

} // namespace ombra
