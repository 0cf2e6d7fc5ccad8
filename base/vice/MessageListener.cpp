#include "base/vice/MessageListener.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace vice
{

/** The one process-wide queue between posting threads and the message thread. It is created on
    first use rather than before main, and destroyed at exit, usually after JUCE's message manager:
    messages still queued then are released undelivered and their events are not signalled. */
class MessageListener::MessagePoster final : private juce::AsyncUpdater
{
public:
    /** Any thread. Null once the poster has been destroyed at exit. */
    static MessagePoster* getInstance();

    ~MessagePoster() override;

    /** Any thread. */
    void post (MessageListener* listener, Message::Ptr message);

    /** Any thread. Leaves the entries of the listener without a listener. */
    void withdraw (const MessageListener& listener);

private:
    struct Entry
    {
        Message::Ptr message;
        MessageListener* listener = nullptr;
    };

    using Queue = std::vector<Entry>;

    MessagePoster() = default;

    void handleAsyncUpdate() override;
    std::optional<Entry> entryAt (const Queue& batch, size_t index) const;
    static void deliver (const Entry& entry);
    static void forget (Queue& queue, const MessageListener& listener) noexcept;

    // Trivially destructible, so it still answers while static objects are being destroyed.
    static std::atomic<bool> destroyed;

    juce::CriticalSection lock;
    Queue receiving;

    // The batches being delivered, so that a destroyed listener can be withdrawn from them too.
    // More than one only when a listener runs a nested message loop (a modal dialog, say).
    std::vector<Queue*> delivering;
};

std::atomic<bool> MessageListener::MessagePoster::destroyed { false };

MessageListener::MessagePoster* MessageListener::MessagePoster::getInstance()
{
    if (destroyed.load())
        return nullptr;

    static MessagePoster poster;
    return &poster;
}

MessageListener::MessagePoster::~MessagePoster()
{
    // Set first: the destructors of the queued messages run below and may post or destroy listeners.
    destroyed.store (true);
    cancelPendingUpdate();
}

void MessageListener::MessagePoster::post (MessageListener* listener, Message::Ptr message)
{
    {
        const juce::ScopedLock sl (lock);
        receiving.push_back ({ std::move (message), listener });
    }

    // Before the message manager exists (or after it has gone) the entry waits for a later post.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        triggerAsyncUpdate();
}

void MessageListener::MessagePoster::withdraw (const MessageListener& listener)
{
    const juce::ScopedLock sl (lock);
    forget (receiving, listener);

    for (auto* batch : delivering)
        forget (*batch, listener);
}

void MessageListener::MessagePoster::forget (Queue& queue, const MessageListener& listener) noexcept
{
    for (auto& entry : queue)
        if (entry.listener == &listener)
            entry.listener = nullptr;
}

void MessageListener::MessagePoster::handleAsyncUpdate()
{
    // A batch of its own per pass, rather than two queues swapped back and forth: a nested message
    // loop inside a listener then starts a fresh batch instead of re-delivering this one.
    Queue batch;
    {
        const juce::ScopedLock sl (lock);
        batch.swap (receiving);
        delivering.push_back (&batch);
    }

    // Entries are read under the lock one at a time: a listener destroyed by an earlier call of
    // this pass has been withdrawn from the batch meanwhile.
    for (size_t i = 0;; ++i)
    {
        const auto entry = entryAt (batch, i);

        if (! entry)
            break;

        deliver (*entry);
    }

    {
        const juce::ScopedLock sl (lock);
        delivering.erase (std::find (delivering.begin(), delivering.end(), &batch));
    }

    // The batch releases its messages here, outside the lock: their destructors may post.
}

std::optional<MessageListener::MessagePoster::Entry>
MessageListener::MessagePoster::entryAt (const Queue& batch, size_t index) const
{
    const juce::ScopedLock sl (lock);

    if (index >= batch.size())
        return std::nullopt;

    return batch[index];
}

void MessageListener::MessagePoster::deliver (const Entry& entry)
{
    if (entry.listener != nullptr)
    {
        // Nothing may cross into JUCE's message loop; the sender is still told the message is done.
        try
        {
            entry.listener->handleMessage (*entry.message);
        }
        catch (...)
        {
            jassertfalse;
        }
    }

    if (const auto& event = entry.message->getCompletionEvent())
        event->signal();
}

//==============================================================================
MessageListener::~MessageListener()
{
    if (auto* poster = MessagePoster::getInstance())
        poster->withdraw (*this);
}

void MessageListener::postMessage (MessageListener* listener, Message::Ptr message)
{
    if (message == nullptr)
        return;

    if (auto* poster = MessagePoster::getInstance())
        poster->post (listener, std::move (message));
}

bool MessageListener::isOffMessageThread()
{
    return juce::MessageManager::getInstanceWithoutCreating() != nullptr && ! juce::MessageManager::existsAndIsCurrentThread();
}

//==============================================================================
MessageListener::Message::Message (int int1, int int2, int int3, void* pointer) noexcept
    : intParameter1 (int1), intParameter2 (int2), intParameter3 (int3), pointerParameter (pointer)
{
}

MessageListener::Message::Message (const Message& other) noexcept
    : juce::Message(),
      intParameter1 (other.intParameter1),
      intParameter2 (other.intParameter2),
      intParameter3 (other.intParameter3),
      pointerParameter (other.pointerParameter),
      completionEvent (other.completionEvent)
{
}

MessageListener::Message::~Message() = default;

void MessageListener::Message::setCompletionEvent (std::shared_ptr<juce::WaitableEvent> event) noexcept
{
    completionEvent = std::move (event);
}

} // namespace vice
