#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>
#include <deque>
#include <list>
#include <unordered_map>

namespace control
{

/** Hands events from controller input threads to the message thread: `post` appends a copy under a
    lock from any thread, and an asynchronous update drains them in arrival order on the message thread,
    where the graphs run. Whoever posts must stop before the queue is destroyed.

    A controller can send far faster than the graphs run, so the queue is bounded: once it holds
    `capacity` events, an event that only carries a current value (a fader's position, see
    `onlyCarriesAValue`) overwrites the pending one of the same key, and any other event pushes out the
    oldest pending one of its sort. Each drain runs for at most `sliceMs` and then leaves the message
    thread to the interface, going on at the next update. T is a `control::Event`. */
template <typename T>
class EventQueue : private juce::AsyncUpdater
{
public:
    static constexpr std::size_t defaultCapacity = 4096;
    static constexpr double sliceMs = 10.0;

    explicit EventQueue (std::size_t maximumPending = defaultCapacity) : capacity (maximumPending) {}
    ~EventQueue() override { cancelPendingUpdate(); }

    /** Any thread; never waits longer than one append. */
    void post (const T& event)
    {
        {
            const juce::ScopedLock lock (pendingLock);
            append (event);
        }

        triggerAsyncUpdate();
    }

    /** Message thread: delivers what is pending, for at most one slice; what is left, and what comes
        meanwhile, waits for the next update. */
    void drain()
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + sliceMs;

        for (int delivered = 0;; ++delivered)
        {
            if ((delivered & 31) == 31 && juce::Time::getMillisecondCounterHiRes() >= end)
            {
                triggerAsyncUpdate();
                return;
            }

            T event;

            if (! takeOldest (event))
                return;

            processEvent (event);
        }
    }

    /** Any thread: how many events wait, and how many were dropped to keep within the bound. */
    std::size_t getPendingCount() const
    {
        const juce::ScopedLock lock (pendingLock);
        return pending.size();
    }

    std::uint64_t getDroppedCount() const
    {
        const juce::ScopedLock lock (pendingLock);
        return dropped;
    }

protected:
    /** Message thread, outside the lock. */
    virtual void processEvent (const T& event) = 0;

    /** Whether only the latest of such events matters (a position, not a press); may be called on
        any thread, under the queue's lock. */
    virtual bool onlyCarriesAValue (const T&) const { return false; }

private:
    using Node = typename std::list<T>::iterator;

    juce::CriticalSection pendingLock;
    const std::size_t capacity;
    std::list<T> pending;
    // The newest pending value event of each key, and the pending other events oldest first.
    std::unordered_map<std::uint32_t, Node> latestValues;
    std::deque<Node> others;
    std::uint64_t dropped = 0;

    void handleAsyncUpdate() override { drain(); }

    void append (const T& event)
    {
        const auto isValue = onlyCarriesAValue (event);

        if (pending.size() >= capacity)
        {
            if (isValue)
            {
                if (auto found = latestValues.find (event.getKey()); found != latestValues.end())
                {
                    *found->second = event;
                    ++dropped;
                    return;
                }
            }
            else if (! others.empty())
            {
                pending.erase (others.front());
                others.pop_front();
                ++dropped;
            }
        }

        const auto node = pending.insert (pending.end(), event);

        if (isValue)
            latestValues[event.getKey()] = node;
        else
            others.push_back (node);
    }

    bool takeOldest (T& event)
    {
        const juce::ScopedLock lock (pendingLock);

        if (pending.empty())
            return false;

        const auto node = pending.begin();

        if (! others.empty() && others.front() == node)
            others.pop_front();
        else if (auto found = latestValues.find (node->getKey()); found != latestValues.end() && found->second == node)
            latestValues.erase (found);

        event = std::move (*node);
        pending.erase (node);
        return true;
    }
};

} // namespace control
