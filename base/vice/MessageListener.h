#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace vice
{

/** An object on the message thread to which any thread can hand messages: the skin engine's layout
    objects, action manager and console take their requests from script and worker threads this way.
    Messages are queued by one process-wide poster and delivered one at a time, in the order they were
    posted, from the JUCE message loop. */
class MessageListener
{
public:
    class Message;
    class MessagePoster;

    MessageListener() = default;

    /** Withdraws the messages still queued for this listener: they are released without a call, and
        their completion events are signalled as for a null listener. Destroy a listener on the
        message thread (it may be from inside a handleMessage, its own included). */
    virtual ~MessageListener();

    /** Called on the message thread for each message posted to this listener. */
    virtual void handleMessage (const Message& message) = 0;

    /** Any thread. Queues the message for the listener and returns at once; a post from inside
        handleMessage is delivered in a later pass. A null listener gets no call: the message is only
        released and its completion event signalled. A null message is ignored. */
    static void postMessage (MessageListener* listener, juce::ReferenceCountedObjectPtr<Message> message);

    /** Any thread. True when a message loop exists and the caller is not on its thread: work meant
        for the message thread must then be posted. Before the message manager exists there is no
        other thread to hand work to, and this answers false. */
    static bool isOffMessageThread();
};

/** A request for a MessageListener, shared by reference count between the sender and the poster.
    Carries three integers and a pointer that the sender sets and the listener interprets. */
class MessageListener::Message : public juce::Message
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<Message>;

    Message() noexcept = default;
    Message (int intParameter1, int intParameter2, int intParameter3, void* pointerParameter) noexcept;

    /** A copy has the same parameters and shares the completion event; it starts unreferenced. */
    Message (const Message& other) noexcept;

    ~Message() override;

    /** Set before posting. Once the listener has handled the message, the poster signals the event.
        The message shares ownership of it, so a sender that stops waiting after a time-out simply
        drops its own reference. Do not wait on the message thread: delivery happens there. */
    void setCompletionEvent (std::shared_ptr<juce::WaitableEvent> event) noexcept;
    const std::shared_ptr<juce::WaitableEvent>& getCompletionEvent() const noexcept { return completionEvent; }

    int intParameter1 = 0;
    int intParameter2 = 0;
    int intParameter3 = 0;
    void* pointerParameter = nullptr;

private:
    std::shared_ptr<juce::WaitableEvent> completionEvent;
};

} // namespace vice
