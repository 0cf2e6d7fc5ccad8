#include "control/PackedAddressIndex.h"

namespace control
{

// Every bit of the key is mixed, the command number too. Placing an owner's commands side by side
// (a scattered owner part plus the plain command number) made each owner a run of a hundred filled
// slots: with linear probing the runs of a full session merged into clusters of thousands, and a lookup
// walked dozens of slots on average and hundreds at worst.
std::size_t PackedAddressIndex::slotHash (std::uint64_t key) noexcept
{
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ULL;
    key ^= key >> 33;
    return (std::size_t) key;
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
