#pragma once

#include <atomic>

namespace ombra
{

/** How many stretchers one block of a session may empty where their sound plays (a hand-over from
    the resampler, a jump in play): each works out its start whole, as much stretching as a few
    blocks, so eight in one block, as pads pressed together before their spares were ready hand over
    together, could take the block past its deadline. A source over the budget plays resampled one
    block more and asks again; its sound never waits.

    The session's block thread calls beginBlock before any pad renders; the pads ask from whichever
    thread renders their column. Atomics only: no lock, no allocation. */
class HandOverBudget
{
public:
    /** At 48 kHz in blocks of 128 frames, with eight stretched pads playing, a hand-over adds about
        half a millisecond to a block of 1.3 ms at worst: one a block keeps the worst block at 1.6 ms,
        two took it to 2.1 ms and three to 2.5 ms of the 2.67 ms deadline, eight to 4.8 ms
        (StretchedPadStartsBench, padsHandedToTheStretcherByATempoChange, on two cores). The last of
        eight pads handed over together plays resampled seven blocks (19 ms) longer than the first. */
    explicit HandOverBudget (int perBlock = 1) noexcept : limit (perBlock) {}

    /** The block's thread, before the pads render. */
    void beginBlock() noexcept { taken.store (0, std::memory_order_relaxed); }

    /** Takes one of the block's hand-overs: false, taking nothing, when they are all taken. Any
        thread rendering the block. */
    bool tryTake() noexcept
    {
        int seen = taken.load (std::memory_order_relaxed);
        do
        {
            if (seen >= limit)
                return false;
        } while (! taken.compare_exchange_weak (seen, seen + 1, std::memory_order_relaxed));
        return true;
    }

    /** Gives back a hand-over taken in this block that did not happen (the stretcher was not ready
        after all), for another pad of the block. */
    void giveBack() noexcept { taken.fetch_sub (1, std::memory_order_relaxed); }

    int getLimit() const noexcept { return limit; }

private:
    const int limit;
    std::atomic<int> taken { 0 };
};

} // namespace ombra
