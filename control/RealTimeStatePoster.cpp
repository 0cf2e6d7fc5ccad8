#include "control/RealTimeStatePoster.h"

#include <array>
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

/** One address's waiting state. Its plain fields are written by posters inside the table and read
    by the drainer only once every poster has left it. */
struct RealTimeStatePoster::Slot
{
    std::atomic<std::uint64_t> key { 0 };
    std::atomic<bool> writing { false };
    real_time_state_poster::PackedState state;
};

/** The slots of one interval between drains, found by address, and the order their addresses
    started waiting in. */
class RealTimeStatePoster::Table
{
public:
    std::atomic<int> posters { 0 };   // posts inside the table now

    /** Poster, inside the table. False when the table has no room for another address. */
    bool write (std::uint64_t key, const real_time_state_poster::PackedState& packed) noexcept
    {
        auto* slot = findSlot (key);

        if (slot == nullptr)
            return false;

        // Another post of this address is writing at this instant: its state stands for both.
        if (slot->writing.exchange (true, std::memory_order_acquire))
            return true;

        slot->state = packed;
        slot->writing.store (false, std::memory_order_release);
        return true;
    }

    /** Drainer, once the posters were turned away: waits for the posts still inside. */
    void waitUntilLeft() const noexcept
    {
        while (posters.load() != 0)
            std::this_thread::yield();
    }

    /** Drainer, no poster inside: hands every waiting state over and empties the table. */
    int drain (const std::function<void (const ControlState&)>& receiver)
    {
        const auto count = claimed.load (std::memory_order_relaxed);

        for (int i = 0; i < count; ++i)
            receiver (unpack (slots[(size_t) order[(size_t) i]]));

        // Emptied before posters come back: they return only when the next drain turns them here.
        for (int i = 0; i < count; ++i)
            slots[(size_t) order[(size_t) i]].key.store (0, std::memory_order_relaxed);

        claimed.store (0, std::memory_order_relaxed);
        return count;
    }

private:
    static_assert ((numSlots & (numSlots - 1)) == 0, "slots are found by a hash masked to their number");

    std::array<Slot, (size_t) numSlots> slots;
    std::array<int, (size_t) numSlots> order {};   // slot numbers by the time their address started waiting
    std::atomic<int> claimed { 0 };

    Slot* findSlot (std::uint64_t key) noexcept
    {
        const auto start = real_time_state_poster::hashKey (key);

        for (size_t probe = 0; probe < (size_t) numSlots; ++probe)
        {
            const auto index = (start + probe) & ((size_t) numSlots - 1);
            auto& slot = slots[index];
            auto found = slot.key.load (std::memory_order_acquire);

            if (found == 0 && slot.key.compare_exchange_strong (found, key, std::memory_order_acq_rel))
            {
                // At most numSlots keys are ever claimed in a table, so the order has room.
                order[(size_t) claimed.fetch_add (1, std::memory_order_relaxed)] = (int) index;
                return &slot;
            }

            if (found == key)
                return &slot;
        }

        return nullptr;
    }

    static ControlState unpack (const Slot& slot)
    {
        const auto& packed = slot.state;
        ControlState state (ControlAddress::fromPackedKey (slot.key.load (std::memory_order_relaxed)),
                            real_time_state_poster::unpackValue (packed), packed.anyValue != 0);
        state.modifiers = ModifierCondition (packed.modifiers);
        state.setRefreshTag (packed.refreshTag);
        return state;
    }
};

//==============================================================================
RealTimeStatePoster::ScopedRealTimeThread::ScopedRealTimeThread() noexcept  { ++real_time_state_poster::realTimeDepth; }
RealTimeStatePoster::ScopedRealTimeThread::~ScopedRealTimeThread() noexcept { --real_time_state_poster::realTimeDepth; }

bool RealTimeStatePoster::isRealTimeThread() noexcept
{
    return real_time_state_poster::realTimeDepth > 0;
}

RealTimeStatePoster::RealTimeStatePoster()
    : tables (std::make_unique<Table[]> (2))
{
}

RealTimeStatePoster::~RealTimeStatePoster() = default;

bool RealTimeStatePoster::post (const ControlState& state) noexcept
{
    const auto key = state.address.getPackedKey();

    if (state.value.isString() || key == 0)
        return refuse();

    auto& table = enter();
    const auto written = table.write (key, real_time_state_poster::pack (state));
    table.posters.fetch_sub (1, std::memory_order_release);
    return written || refuse();
}

int RealTimeStatePoster::drain (const std::function<void (const ControlState&)>& receiver)
{
    const auto drained = filling.load (std::memory_order_relaxed);
    filling.store (1 - drained);

    auto& table = tables[(size_t) drained];
    table.waitUntilLeft();
    return table.drain (receiver);
}

RealTimeStatePoster::Table& RealTimeStatePoster::enter() noexcept
{
    // Counted in, then checked: either the drainer sees this post inside and waits for it, or the
    // post sees that the drainer turned posters away and goes to the other table.
    for (;;)
    {
        const auto index = filling.load();
        auto& table = tables[(size_t) index];
        table.posters.fetch_add (1);

        if (filling.load() == index)
            return table;

        table.posters.fetch_sub (1, std::memory_order_release);
    }
}

bool RealTimeStatePoster::refuse() noexcept
{
    refused.fetch_add (1, std::memory_order_relaxed);
    return false;
}

} // namespace control
