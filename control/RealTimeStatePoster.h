#pragma once

#include "control/ControlState.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace control
{

/** The way states leave a real-time thread (the audio callback) for the state-out thread: posting
    is a few atomic operations on storage made once, with no allocation, lock, wake-up or system call.

    Posts fill one of two tables of slots while the draining thread empties the other: each drain
    turns the posters to the other table, waits for any post still inside the old one (a few
    instructions; the drainer waits, never a poster) and then owns the old table alone. In a table
    an address has one slot, so the states of an address posted between two drains coalesce into
    the newest, which is never lost.

    The bound: at most numSlots addresses wait in a table, so the memory is fixed however far
    posting outpaces delivery. A state of a further address in the same interval is refused and
    counted (getNumRefused), as is a text state, whose text lives on the heap; the control centre
    then has every state published again from its owner on the message thread, so a refused
    address's state is late, never lost for good. Nothing already waiting is pushed out. Two
    threads posting one address at the same instant have no order between them: one state stands.

    Posting: any number of threads. Draining: one thread at a time. */
class RealTimeStatePoster
{
public:
    static constexpr int numSlots = 1024;

    /** Marks the calling thread as real time for the scope's life: the control centre then posts its
        states here. Cheap enough for every audio block. */
    class ScopedRealTimeThread
    {
    public:
        ScopedRealTimeThread() noexcept;
        ~ScopedRealTimeThread() noexcept;
        ScopedRealTimeThread (const ScopedRealTimeThread&) = delete;
        ScopedRealTimeThread& operator= (const ScopedRealTimeThread&) = delete;
    };

    /** Whether the calling thread is inside a ScopedRealTimeThread. Any thread. */
    static bool isRealTimeThread() noexcept;

    RealTimeStatePoster();
    ~RealTimeStatePoster();

    /** Any thread. False when the state was refused (see the class notes). */
    bool post (const ControlState& state) noexcept;

    /** Draining thread: hands the states waiting in the table posters filled since the last drain
        to the receiver, oldest first by the time their address started waiting, and returns how
        many. States posted meanwhile (by the receiver too) wait for the next drain. */
    int drain (const std::function<void (const ControlState&)>& receiver);

    /** States refused since construction. Any thread. */
    int getNumRefused() const noexcept { return refused.load (std::memory_order_relaxed); }

private:
    struct Slot;
    class Table;

    std::unique_ptr<Table[]> tables;
    std::atomic<int> filling { 0 };   // the table posters write to
    std::atomic<int> refused { 0 };

    /** Enters the table being filled; leave it with Table::leave. */
    Table& enter() noexcept;
    bool refuse() noexcept;

    JUCE_DECLARE_NON_COPYABLE (RealTimeStatePoster)
};

} // namespace control
