#pragma once

#include "video/core/ControlMessage.h"
#include "video/core/MessagePool.h"

#include <atomic>

namespace video
{

class CommandHandler;

/** The render thread's inbox. Any thread posts; only the render thread dispatches.

    Posting is a copy into the queue's own room (the heap only when more than its capacity wait)
    and a compare-and-swap on the list head: it never waits for a lock, least of all for a handler
    (a shader compile can take a long time), so the audio and message threads are never held up by
    the renderer. The render thread takes the whole list in one
    exchange and runs the handlers on its own copy, so posts made meanwhile (the handlers' own among
    them) wait for the next dispatch.

    A closed queue (the render thread has stopped) takes nothing: its pending commands and every
    later post are discarded, and their waiting posters are told so at once. */
class CommandQueue
{
public:
    CommandQueue() = default;
    ~CommandQueue();

    /** Any thread. Queues a copy. Returns false when the queue is closed: the command is dropped
        and its completion, if any, reports it discarded. */
    bool post (const ControlMessage& message);

    /** Render thread. Runs every command queued so far, oldest first, and completes each one.
        Returns true when at least one handler reported a change. */
    bool dispatch (CommandHandler& handler);

    /** Discards every queued command (their posters are woken) and refuses later posts. Any thread. */
    void close();

    /** Takes posts again after close. Any thread. */
    void open();

    bool isClosed() const noexcept;
    bool isEmpty() const noexcept;

private:
    static ControlMessage* closedMarker() noexcept;
    static ControlMessage* oldestFirst (ControlMessage* newestFirst) noexcept;
    static bool handleOne (CommandHandler& handler, const ControlMessage& message) noexcept;
    void discardChain (ControlMessage* chain) noexcept;
    /** Ends a queued message, in the pool or on the heap, wherever it came from. */
    void release (ControlMessage* message) noexcept;

    /** Commands that may wait at once without the heap (about 1.7 MB): a session's load, or what
        posters flooding the queue post during a long compile. */
    static constexpr int pooledCommands = 16384;
    MessagePool pool { pooledCommands };
    std::atomic<ControlMessage*> head { nullptr };

    JUCE_DECLARE_NON_COPYABLE (CommandQueue)
};

} // namespace video
