/*
 * Supplies a fixed table that ties colour names to numeric ids; the base class receives it on
 * construction and this class adds no behaviour. The table editor has 19 entries, with indexes
 * 0x00 to 0x12, and the values list box has 8, with 0x00 to 0x07. The eight names they share have
 * the same index in both and differ only in the widget byte: activeHighlight is 0x20200104 in one
 * and 0x20200304 in the other. Indexes are hexadecimal, so the entry after 0x0f is 0x10.
 */
#include "program/marlowfen/LubeColorProvider.h"

namespace marlowfen_program
{

namespace lube_color_provider
{
    // 0x20 in the top byte, the library in the next, the widget in the next, the colour's index last.
    const ColourTableProvider::Entry entries[] = {
        { "lube::TableEditorColourIds::rowBackground", 0x20200100 },
        { "lube::TableEditorColourIds::rowText", 0x20200101 },
        { "lube::TableEditorColourIds::activeHighlightedText", 0x20200102 },
        { "lube::TableEditorColourIds::passiveHighlightedText", 0x20200103 },
        { "lube::TableEditorColourIds::activeHighlight", 0x20200104 },
        { "lube::TableEditorColourIds::passiveHighlight", 0x20200105 },
        { "lube::TableEditorColourIds::rowAlternateBackground", 0x20200106 },
        { "lube::TableEditorColourIds::rowAlternateText", 0x20200107 },
        { "lube::TableEditorColourIds::lines", 0x20200108 },
        { "lube::TableEditorColourIds::headerSortingIndicator", 0x20200109 },
        { "lube::TableEditorColourIds::headerHighlight", 0x2020010a },
        { "lube::TableEditorColourIds::headerSelection", 0x2020010b },
        { "lube::TableEditorColourIds::disabledText", 0x2020010c },
        { "lube::TableEditorColourIds::background", 0x2020010d },
        { "lube::TableEditorColourIds::rowBackgroundPlayed", 0x2020010e },
        { "lube::TableEditorColourIds::activeHighlightPlayed", 0x2020010f },
        { "lube::TableEditorColourIds::passiveHighlightPlayed", 0x20200110 },
        { "lube::TableEditorColourIds::rowAlternateBackgroundPlayed", 0x20200111 },
        { "lube::TableEditorColourIds::rowTextPlayed", 0x20200112 },
        { "lube::ValuesListBoxColourIds::rowBackground", 0x20200300 },
        { "lube::ValuesListBoxColourIds::rowText", 0x20200301 },
        { "lube::ValuesListBoxColourIds::activeHighlightedText", 0x20200302 },
        { "lube::ValuesListBoxColourIds::passiveHighlightedText", 0x20200303 },
        { "lube::ValuesListBoxColourIds::activeHighlight", 0x20200304 },
        { "lube::ValuesListBoxColourIds::passiveHighlight", 0x20200305 },
        { "lube::ValuesListBoxColourIds::rowAlternateBackground", 0x20200306 },
        { "lube::ValuesListBoxColourIds::rowAlternateText", 0x20200307 },
    };
} // namespace lube_color_provider

// The table is passed whole with no count beside it, so an added entry needs no change here. It
// has static storage and therefore stays valid for as long as any provider uses it.
LubeColorProvider::LubeColorProvider() : ColourTableProvider (lube_color_provider::entries)
{
}

} // namespace marlowfen_program
