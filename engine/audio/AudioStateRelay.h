#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

namespace marlowfen_engine
{

/** Carries state changes from the audio thread to the message thread with nothing but an atomic
    store on the audio thread: no lock, no allocation, no system call (a posted message would take
    all three). Each receiver owns one preallocated flag; the audio thread raises it, and one timer
    of the process, shared by every receiver, collects the raised flags on the message thread and
    calls the receivers.

    The flag coalesces: however often a receiver was signalled since the last collection, it hears
    once, and reads the current state itself. Changes therefore reach the message thread within
    one timer period, in no particular order between receivers.

    Receivers are made and destroyed on the message thread; signalling is for any thread. */
class AudioStateRelay : private juce::Timer
{
public:
    static constexpr int periodMs = 10;

    class Receiver
    {
    public:
        Receiver();
        virtual ~Receiver();
        Receiver (const Receiver&) = delete;
        Receiver& operator= (const Receiver&) = delete;

        /** Any thread, the audio thread included: one atomic store. */
        void signalMessageThread() noexcept { raised.store (true, std::memory_order_release); }

    protected:
        /** Message thread, from the relay's timer: the state changed since the last call. */
        virtual void handleRelayedState() = 0;

    private:
        friend class AudioStateRelay;
        std::atomic<bool> raised { false };
        juce::SharedResourcePointer<AudioStateRelay> relay;
    };

    AudioStateRelay() = default;
    ~AudioStateRelay() override;

private:
    juce::CriticalSection registryLock;   // never taken by the audio thread
    std::vector<Receiver*> receivers;
    bool delivering = false, removedWhileDelivering = false;

    void add (Receiver& receiver);
    void remove (Receiver& receiver);
    /** Calls every receiver signalled since the last collection. Message thread. */
    void deliverPending();
    void timerCallback() override { deliverPending(); }

    JUCE_DECLARE_NON_COPYABLE (AudioStateRelay)
};

} // namespace marlowfen_engine
