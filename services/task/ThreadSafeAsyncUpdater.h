#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>

namespace task
{

/** An asynchronous updater that any thread may trigger: at most one message is in flight, and a
    message that arrives after the updater was destroyed is dropped. The owner makes sure no other
    thread triggers it while it is being destroyed. */
class ThreadSafeAsyncUpdater
{
public:
    ThreadSafeAsyncUpdater();
    virtual ~ThreadSafeAsyncUpdater();

    /** Called on the message thread (or by handleUpdateNowIfNeeded's caller). */
    virtual void handleAsyncUpdate() = 0;

    /** Any thread. Posts a message unless one is pending already. */
    void triggerAsyncUpdate();

    /** Delivers a pending update at once, on the calling thread. */
    void handleUpdateNowIfNeeded();

    /** Any thread. The pending message, if any, will do nothing. */
    void cancelPendingUpdate() noexcept;

    bool isUpdatePending() const noexcept { return pending.load() == 1; }

private:
    class ThreadSafeAsyncUpdaterInternal;

    bool takePending() noexcept;

    std::unique_ptr<ThreadSafeAsyncUpdaterInternal> internal;
    std::atomic<std::int32_t> pending { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreadSafeAsyncUpdater)
};

} // namespace task
