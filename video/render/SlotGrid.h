#pragma once

namespace video
{

/** Where a pad slot lies: slot = column × 8 + row. Every slot belongs to plane group 0 (the
    mixer); slots 64..79 of the 80-entry tables lie beyond the grid of this product. */
namespace SlotGrid
{
constexpr int maxSlots = 80;
constexpr int rowsPerColumn = 8;
constexpr int numColumns = 8;

constexpr bool isSlot (int slot) noexcept { return slot >= 0 && slot < maxSlots; }
constexpr int columnOfSlot (int slot) noexcept { return slot / rowsPerColumn; }
constexpr int groupOfSlot (int) noexcept { return 0; }
constexpr int slotOf (int column, int row) noexcept { return column * rowsPerColumn + row; }

/** "A" for column 0 and so on; "M" for the master (-1). */
inline char letterOf (int column) noexcept { return column < 0 ? 'M' : (char) ('A' + column); }
} // namespace SlotGrid

} // namespace video
