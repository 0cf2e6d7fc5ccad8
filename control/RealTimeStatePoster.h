#pragma once

#include "control/ControlState.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace control
{

/** The way states leave a real-time thread (the audio callback) for the state-out thread: posting
    is a few atomic operations on slots made once, with no allocation, lock, wake-up or system call.

    Each address gets a slot of its own the first time it is posted, and keeps it for the poster's
    life; a state overwrites its slot's waiting state, so a burst of states of one address coalesces
    into its newest, and the newest state of an address that has a slot is never lost. The slots
    bound the memory: once every slot is taken, the states of further addresses are refused and
    counted (the caller may post again later; nothing already waiting is pushed out). Text states
    are refused too: their text lives on the heap. Two threads posting one address at the same
    instant have no order between them: the state of the one that finds the slot being written is
    dropped and the other's stands.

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

    /** Draining thread: hands the waiting states to the receiver, oldest first by the time its
        address started waiting, and returns how many; at most one state per slot in one call. */
    int drain (const std::function<void (const ControlState&)>& receiver);

    /** States refused since construction. Any thread. */
    int getNumRefused() const noexcept { return refused.load (std::memory_order_relaxed); }

private:
    struct Slot;
    class PendingQueue;

    std::unique_ptr<Slot[]> slots;
    std::unique_ptr<PendingQueue> pending;
    std::atomic<int> refused { 0 };

    Slot* findSlot (std::uint64_t key) noexcept;
    bool refuse() noexcept;

    JUCE_DECLARE_NON_COPYABLE (RealTimeStatePoster)
};

} // namespace control
