#pragma once

#include <cstdint>
#include <vector>

namespace control
{

/** Positions by packed address key, one per key (a later insert replaces). Open addressing with linear
    probing over one flat array: every dispatched command and delivered state is looked up here, and a
    node-based hash map's pointer chase costs a cache miss per lookup. Not thread-safe on its own. */
class PackedAddressIndex
{
public:
    static constexpr int notFound = -1;

    /** Maps the key to the position (>= 0), replacing an earlier position of the same key. */
    void insertOrAssign (std::uint64_t key, int position);
    /** The key's position, or notFound. */
    int find (std::uint64_t key) const noexcept;

    int size() const noexcept { return count; }

private:
    struct Slot
    {
        std::uint64_t key = 0;
        int position = notFound;   // notFound marks an empty slot: every key, 0 included, is storable
    };

    std::vector<Slot> slots;
    int count = 0;

    static std::size_t slotHash (std::uint64_t key) noexcept;
    std::size_t probeStart (std::uint64_t key) const noexcept { return slotHash (key) & (slots.size() - 1); }
    void grow();
};

} // namespace control
