#include "services/task/ThreadSafeAsyncUpdater.h"

#include "base/vice/PostsFromAnyThread.h"
#include "services/messages/PooledMessage.h"

namespace task
{

/** Receives the updater's messages. juce::Message holds a weak reference to it, so a message
    arriving after the updater (and with it this listener) was destroyed reaches nobody. */
class ThreadSafeAsyncUpdater::ThreadSafeAsyncUpdaterInternal : public juce::MessageListener
{
public:
    explicit ThreadSafeAsyncUpdaterInternal (ThreadSafeAsyncUpdater& u) : updater (u) { vice::readyForPostsFromAnyThread (*this); }

    void handleMessage (const juce::Message&) override { updater.handleUpdateNowIfNeeded(); }

private:
    ThreadSafeAsyncUpdater& updater;
};

ThreadSafeAsyncUpdater::ThreadSafeAsyncUpdater()
    : internal (std::make_unique<ThreadSafeAsyncUpdaterInternal> (*this))
{
}

ThreadSafeAsyncUpdater::~ThreadSafeAsyncUpdater() = default;

void ThreadSafeAsyncUpdater::triggerAsyncUpdate()
{
    std::int32_t idle = 0;

    if (pending.compare_exchange_strong (idle, 1))
        internal->postMessage (new messages::PooledMessage());
}

bool ThreadSafeAsyncUpdater::takePending() noexcept
{
    std::int32_t waiting = 1;
    return pending.compare_exchange_strong (waiting, 0);
}

void ThreadSafeAsyncUpdater::handleUpdateNowIfNeeded()
{
    if (takePending())
        handleAsyncUpdate();
}

void ThreadSafeAsyncUpdater::cancelPendingUpdate() noexcept
{
    takePending();
}

} // namespace task
