/*
 * Keeps the waiting commands as a linked stack, newest on top, whose head is swapped atomically.
 * Posting pushes a copy; dispatching detaches the whole stack, reverses it and runs it; closing
 * swaps in a marker that stands for a list taking nothing. Whoever detaches a chain holds its
 * messages alone and must complete and release each one.
 */
#include "video/core/CommandQueue.h"

#include "video/core/CommandHandler.h"


namespace video
{

CommandQueue::~CommandQueue()
{
    auto* chain = head.exchange (nullptr, std::memory_order_acquire);
    if (chain != closedMarker())
        discardChain (chain);
}

ControlMessage* CommandQueue::closedMarker() noexcept
{
    // Only compared, never followed.
    static char marker;
    return reinterpret_cast<ControlMessage*> (&marker);
}

bool CommandQueue::post (const ControlMessage& message)
{
    auto* queued = pool.make (message);
    if (queued == nullptr)
        queued = new ControlMessage (message);
    auto* top = head.load (std::memory_order_relaxed);
    do
    {
        if (top == closedMarker())
        {
            release (queued);
            if (message.hasCompletion())
                message.getCompletion()->markDiscarded();
            return false;
        }
        // Linked anew on each retry, since a failed exchange reloads top. Release order on success
        // lets the thread that takes the list see the link and the contents.
        queued->next = top;
    } while (! head.compare_exchange_weak (top, queued, std::memory_order_release, std::memory_order_relaxed));
    return true;
}

void CommandQueue::release (ControlMessage* message) noexcept
{
    if (pool.holds (message))
        pool.dispose (message);
    else
        delete message;
}

ControlMessage* CommandQueue::oldestFirst (ControlMessage* newestFirst) noexcept
{
    ControlMessage* reversed = nullptr;
    while (newestFirst != nullptr)
    {
        // Posts A, B, C arrive here as C, B, A; moving each front message onto reversed gives A,
        // B, C.
        auto* following = newestFirst->next;
        newestFirst->next = reversed;
        reversed = newestFirst;
        newestFirst = following;
    }
    return reversed;
}

bool CommandQueue::dispatch (CommandHandler& handler)
{
    auto* top = head.load (std::memory_order_relaxed);
    do
    {
        // Checked on each retry: swapping null over the marker would reopen a closed queue.
        if (top == nullptr || top == closedMarker())
            return false;
    } while (! head.compare_exchange_weak (top, nullptr, std::memory_order_acquire, std::memory_order_relaxed));

    bool changed = false;
    for (auto* message = oldestFirst (top); message != nullptr;)
    {
        auto* current = message;
        // The link is read before release ends the message that holds it.
        message = message->next;
        // The handler stands left of the ||, so it runs even when an earlier command has already
        // reported a change.
        changed = handleOne (handler, *current) || changed;
        // Marked after the handler, so a reply it stored is there when the poster wakes. A command
        // whose handler threw counts as handled too.
        if (current->hasCompletion())
            current->getCompletion()->markHandled();
        release (current);
    }
    return changed;
}

bool CommandQueue::handleOne (CommandHandler& handler, const ControlMessage& message) noexcept
{
    // The handler reports its own failures; one that escapes ends only its own command.
    try
    {
        return handler.handleMessage (message);
    }
    catch (...)
    {
        return false;
    }
}

void CommandQueue::discardChain (ControlMessage* chain) noexcept
{
    while (chain != nullptr)
    {
        auto* current = chain;
        chain = chain->next;
        if (current->hasCompletion())
            current->getCompletion()->markDiscarded();
        release (current);
    }
}

void CommandQueue::close()
{
    auto* chain = head.exchange (closedMarker(), std::memory_order_acquire);
    if (chain != closedMarker())
        discardChain (chain);
}

void CommandQueue::open()
{
    // Only the marker is replaced, so opening a queue that is already open keeps its waiting
    // commands.
    auto* expected = closedMarker();
    head.compare_exchange_strong (expected, nullptr, std::memory_order_acq_rel);
}

bool CommandQueue::isClosed() const noexcept
{
    return head.load (std::memory_order_acquire) == closedMarker();
}

bool CommandQueue::isEmpty() const noexcept
{
    const auto* top = head.load (std::memory_order_acquire);
    return top == nullptr || top == closedMarker();
}

} // namespace video
