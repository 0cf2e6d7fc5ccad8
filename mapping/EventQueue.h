#pragma once

#include <juce_events/juce_events.h>

#include <list>

namespace control
{

/** Hands events from controller input threads to the message thread: `post` appends a copy under a
    lock from any thread, and an asynchronous update drains them in arrival order on the message thread,
    where the graphs run. Whoever posts must stop before the queue is destroyed. */
template <typename T>
class EventQueue : private juce::AsyncUpdater
{
public:
    ~EventQueue() override { cancelPendingUpdate(); }

    /** Any thread; never waits longer than one append. */
    void post (const T& event)
    {
        {
            const juce::ScopedLock lock (pendingLock);
            pending.push_back (event);
        }

        triggerAsyncUpdate();
    }

    /** Message thread: delivers what is pending now; later events wait for the next update. */
    void drain()
    {
        std::list<T> batch;

        {
            const juce::ScopedLock lock (pendingLock);
            batch.splice (batch.end(), pending);
        }

        for (const auto& event : batch)
            processEvent (event);
    }

protected:
    /** Message thread, outside the lock. */
    virtual void processEvent (const T& event) = 0;

private:
    juce::CriticalSection pendingLock;
    std::list<T> pending;

    void handleAsyncUpdate() override { drain(); }
};

} // namespace control
