#include "control/RealTimeStatePoster.h"

#include <cstring>
#include <thread>

namespace control
{

namespace real_time_state_poster
{
    thread_local int realTimeDepth = 0;

    /** A state as plain bytes: the value's kind and number, never its text. */
    struct PackedState
    {
        std::int32_t kind = ControlValue::None;
        std::int32_t refreshTag = 0;
        std::uint32_t modifiers = 0;
        std::uint32_t anyValue = 0;

        union
        {
            std::int32_t integer;
            double number;
            ControlValue::ScratchData scratch;
        };

        PackedState() noexcept : scratch() {}
    };

    constexpr size_t numWords = (sizeof (PackedState) + sizeof (std::uint64_t) - 1) / sizeof (std::uint64_t);
    using Words = std::array<std::uint64_t, numWords>;

    PackedState pack (const ControlState& state) noexcept
    {
        PackedState packed;
        const auto& value = state.value;
        packed.kind = value.getKind();
        packed.refreshTag = state.refreshTag;
        packed.modifiers = state.modifiers.getBits();
        packed.anyValue = state.anyValue ? 1 : 0;

        switch (value.getKind())
        {
            case ControlValue::Logic:    packed.integer = value.getLogic() ? 1 : 0; break;
            case ControlValue::Integer:  packed.integer = value.getInteger(); break;
            case ControlValue::Modifier: packed.integer = value.getModifier(); break;
            case ControlValue::Normal:
            case ControlValue::Polar:
            case ControlValue::Real:     packed.number = value.getReal(); break;
            case ControlValue::Scratch:  packed.scratch = value.getScratch(); break;
            default:                     break;
        }

        return packed;
    }

    ControlValue unpackValue (const PackedState& packed)
    {
        switch (packed.kind)
        {
            case ControlValue::Trigger:  return ControlValue::trigger();
            case ControlValue::Logic:    return ControlValue::logic (packed.integer != 0);
            case ControlValue::Integer:  return ControlValue::integer (packed.integer);
            case ControlValue::Modifier: return ControlValue::modifier (packed.integer);
            case ControlValue::Normal:   return ControlValue::normal (packed.number);
            case ControlValue::Polar:    return ControlValue::polar (packed.number);
            case ControlValue::Real:     return ControlValue::real (packed.number);
            case ControlValue::Scratch:  return ControlValue::scratch (packed.scratch);
            default:                     return {};
        }
    }

    size_t hashKey (std::uint64_t key) noexcept
    {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return (size_t) key;
    }
} // namespace real_time_state_poster

/** One address's waiting state. The state is written under a sequence number (odd while a writer
    is at it) into atomic words, so the draining thread reads it without a lock and sees a torn copy
    never: it reads again when the number moved. */
struct RealTimeStatePoster::Slot
{
    std::atomic<std::uint64_t> key { 0 };
    std::atomic<std::uint32_t> sequence { 0 };
    std::atomic<bool> waiting { false };
    std::array<std::atomic<std::uint64_t>, real_time_state_poster::numWords> words {};

    /** False when another thread is writing the slot at this instant. */
    bool write (const real_time_state_poster::PackedState& packed) noexcept
    {
        auto before = sequence.load (std::memory_order_relaxed);

        if ((before & 1) != 0 || ! sequence.compare_exchange_strong (before, before + 1, std::memory_order_acquire))
            return false;

        std::atomic_thread_fence (std::memory_order_release);
        real_time_state_poster::Words plain {};
        std::memcpy (plain.data(), &packed, sizeof (packed));

        for (size_t i = 0; i < plain.size(); ++i)
            words[i].store (plain[i], std::memory_order_relaxed);

        sequence.store (before + 2, std::memory_order_release);
        return true;
    }

    real_time_state_poster::PackedState read() const noexcept
    {
        real_time_state_poster::Words plain {};

        for (;;)
        {
            const auto before = sequence.load (std::memory_order_acquire);

            if ((before & 1) == 0)
            {
                for (size_t i = 0; i < plain.size(); ++i)
                    plain[i] = words[i].load (std::memory_order_relaxed);

                std::atomic_thread_fence (std::memory_order_acquire);

                if (sequence.load (std::memory_order_relaxed) == before)
                    break;
            }

            std::this_thread::yield();
        }

        real_time_state_poster::PackedState packed;
        std::memcpy (static_cast<void*> (&packed), plain.data(), sizeof (packed));
        return packed;
    }
};

/** The slots waiting to be drained, in the order they started waiting: a bounded ring of slot
    numbers for many writers and one reader. A slot is in it at most once (it enters only when it
    starts waiting, and waits again only once the reader took it out), so it never fills up. */
class RealTimeStatePoster::PendingQueue
{
public:
    PendingQueue()
    {
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i].turn.store (i, std::memory_order_relaxed);
    }

    bool push (int slot) noexcept
    {
        auto position = writePosition.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& cell = cells[position & mask];
            const auto turn = cell.turn.load (std::memory_order_acquire);
            const auto lag = (std::intptr_t) turn - (std::intptr_t) position;

            if (lag == 0)
            {
                if (writePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    cell.slot.store (slot, std::memory_order_relaxed);
                    cell.turn.store (position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (lag < 0)
            {
                return false;
            }
            else
            {
                position = writePosition.load (std::memory_order_relaxed);
            }
        }
    }

    /** Reader. -1 when nothing is waiting (or a writer has not finished its push yet). */
    int pop() noexcept
    {
        auto& cell = cells[readPosition & mask];

        if (cell.turn.load (std::memory_order_acquire) != readPosition + 1)
            return -1;

        const auto slot = cell.slot.load (std::memory_order_relaxed);
        cell.turn.store (readPosition + cells.size(), std::memory_order_release);
        ++readPosition;
        return slot;
    }

private:
    struct Cell
    {
        std::atomic<size_t> turn { 0 };
        std::atomic<int> slot { 0 };
    };

    static constexpr size_t mask = (size_t) numSlots - 1;
    static_assert ((numSlots & (numSlots - 1)) == 0, "the ring's size is a power of two");

    std::array<Cell, (size_t) numSlots> cells;
    std::atomic<size_t> writePosition { 0 };
    size_t readPosition = 0;
};

//==============================================================================
RealTimeStatePoster::ScopedRealTimeThread::ScopedRealTimeThread() noexcept  { ++real_time_state_poster::realTimeDepth; }
RealTimeStatePoster::ScopedRealTimeThread::~ScopedRealTimeThread() noexcept { --real_time_state_poster::realTimeDepth; }

bool RealTimeStatePoster::isRealTimeThread() noexcept
{
    return real_time_state_poster::realTimeDepth > 0;
}

RealTimeStatePoster::RealTimeStatePoster()
    : slots (std::make_unique<Slot[]> ((size_t) numSlots)),
      pending (std::make_unique<PendingQueue>())
{
}

RealTimeStatePoster::~RealTimeStatePoster() = default;

bool RealTimeStatePoster::post (const ControlState& state) noexcept
{
    if (state.value.isString())
        return refuse();

    const auto key = state.address.getPackedKey();
    auto* slot = key != 0 ? findSlot (key) : nullptr;

    if (slot == nullptr || ! slot->write (real_time_state_poster::pack (state)))
        return refuse();

    // Entered once per wait: a state that finds its slot already waiting only replaced its value.
    if (! slot->waiting.exchange (true, std::memory_order_acq_rel) && ! pending->push ((int) (slot - slots.get())))
    {
        slot->waiting.store (false, std::memory_order_release);
        return refuse();
    }

    return true;
}

int RealTimeStatePoster::drain (const std::function<void (const ControlState&)>& receiver)
{
    int delivered = 0;

    // One pass at most: addresses posted again while they are delivered wait for the next drain,
    // so posters that outpace the receiver cannot keep the draining thread here.
    for (auto index = pending->pop(); index >= 0; index = delivered < numSlots ? pending->pop() : -1)
    {
        auto& slot = slots[(size_t) index];

        // Cleared before the read (and read-modify-write, so it sees the last writer's value): a
        // state written from here on waits again and is delivered on a later drain.
        slot.waiting.exchange (false, std::memory_order_acq_rel);
        const auto packed = slot.read();

        ControlState state (ControlAddress::fromPackedKey (slot.key.load (std::memory_order_acquire)),
                            real_time_state_poster::unpackValue (packed), packed.anyValue != 0);
        state.modifiers = ModifierCondition (packed.modifiers);
        state.setRefreshTag (packed.refreshTag);
        receiver (state);
        ++delivered;
    }

    return delivered;
}

RealTimeStatePoster::Slot* RealTimeStatePoster::findSlot (std::uint64_t key) noexcept
{
    const auto start = real_time_state_poster::hashKey (key);

    for (size_t probe = 0; probe < (size_t) numSlots; ++probe)
    {
        auto& slot = slots[(start + probe) & ((size_t) numSlots - 1)];
        auto found = slot.key.load (std::memory_order_acquire);

        if (found == 0 && slot.key.compare_exchange_strong (found, key, std::memory_order_acq_rel))
            return &slot;

        if (found == key)
            return &slot;
    }

    return nullptr;
}

bool RealTimeStatePoster::refuse() noexcept
{
    refused.fetch_add (1, std::memory_order_relaxed);
    return false;
}

} // namespace control
