#include "control/PackedAddressIndex.h"

namespace control
{

// A packed key's low 16 bits are the command number (or the whole number of a smaller space) and the
// bits above say whose command it is. The owner part is scattered; the command number is added as it
// is, so an owner's commands lie side by side: dispatching them in turn, as a round over a pad or the
// state-out thread's run over a pad's states does, reads neighbouring slots instead of a cache line each.
std::size_t PackedAddressIndex::slotHash (std::uint64_t key) noexcept
{
    auto owner = key >> 16;
    owner ^= owner >> 33;
    owner *= 0xff51afd7ed558ccdULL;
    owner ^= owner >> 33;
    owner *= 0xc4ceb9fe1a85ec53ULL;
    owner ^= owner >> 33;
    return (std::size_t) (owner + (key & 0xffff));
}

void PackedAddressIndex::insertOrAssign (std::uint64_t key, int position)
{
    // At most half full, so a probe ends at an empty slot soon.
    if ((std::size_t) (count + 1) * 2 > slots.size())
        grow();

    const auto mask = slots.size() - 1;

    for (auto i = probeStart (key);; i = (i + 1) & mask)
    {
        auto& slot = slots[i];

        if (slot.position == notFound)
        {
            slot = { key, position };
            ++count;
            return;
        }

        if (slot.key == key)
        {
            slot.position = position;
            return;
        }
    }
}

int PackedAddressIndex::find (std::uint64_t key) const noexcept
{
    if (slots.empty())
        return notFound;

    const auto mask = slots.size() - 1;

    for (auto i = probeStart (key);; i = (i + 1) & mask)
    {
        const auto& slot = slots[i];

        if (slot.position == notFound || slot.key == key)
            return slot.position;
    }
}

void PackedAddressIndex::grow()
{
    auto old = std::move (slots);
    slots.assign (old.empty() ? 16 : old.size() * 2, Slot {});
    count = 0;

    for (const auto& slot : old)
        if (slot.position != notFound)
            insertOrAssign (slot.key, slot.position);
}

} // namespace control
