#pragma once

#include "midi/vesk/VeskRequest.h"

#include <deque>
#include <functional>

namespace vesk
{

/** The one thread that calls the companion library's send functions: requests are taken in the
    order they were queued, one a millisecond at most, so that producers never wait for the library. */
class VeskMidiThread : public juce::Thread
{
public:
    using Sender = std::function<void (const VeskRequest&)>;

    explicit VeskMidiThread (Sender sender);
    /** Stops the thread (waiting up to 5 s) and drops what is queued. */
    ~VeskMidiThread() override;

    /** Appends the request and wakes the thread. Any thread. */
    void queue (VeskRequest request);
    void dropAll();
    /** Stops the thread, waiting up to 5 s, and drops what is queued. */
    void stop();

    void run() override;

private:
    const Sender send;
    juce::CriticalSection lock;
    std::deque<VeskRequest> requests;
    juce::WaitableEvent wake;
};

} // namespace vesk
