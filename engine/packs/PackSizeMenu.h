#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace samples
{
class SamplePack;
}

namespace marlowfen_engine
{

/** The grid-size menus of the pack editor: a size is the item id (columns + offset) << 16 |
    (rows + offset); a size the pack has already is offered disabled. */
struct PackSizeMenu
{
    static constexpr int iconSize = 30;

    /** "Column count", then one submenu per column count with its row counts. */
    static juce::PopupMenu build (const samples::SamplePack* pack, int offset, bool videoProduct);
    /** The "+" menu: four common sizes, then "Custom". */
    static juce::PopupMenu buildAddMenu (const samples::SamplePack* pack, bool videoProduct);

    /** The columns of a result, less the offset. */
    static int columnsOf (int result, int offset) { return (result >> 16) - offset; }
    /** The rows of a result (its low 16 bits, signed), less the offset. */
    static int rowsOf (int result, int offset) { return (int) (juce::int16) (result & 0xffff) - offset; }

    /** The grid as white squares in a square of size, centred on a 30-pixel icon's middle. */
    static void drawGridIcon (juce::Graphics& g, int columns, int rows, int size);
    static juce::Image makeGridIcon (int columns, int rows);
};

} // namespace marlowfen_engine
