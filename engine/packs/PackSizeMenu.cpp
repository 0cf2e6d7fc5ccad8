/*
 * Builds the menus that offer grid sizes and draws their icons. Both menus make their size items
 * through addSize, so the greying of sizes the pack has and the look of the icons stay the same in
 * each. The chosen item id is the only result, and columnsOf and rowsOf take it apart again with
 * the same offset.
 */
#include "engine/packs/PackSizeMenu.h"

#include "engine/packs/PackChoices.h"
#include "samples/SamplePack.h"

namespace marlowfen_engine
{

namespace pack_size_menu
{
// Without a pack no size counts as taken, so all are offered enabled.
bool has (const samples::SamplePack* pack, int columns, int rows)
{
    return pack != nullptr && pack->hasSessionOfSize (columns, rows);
}

void addSize (juce::PopupMenu& menu, const juce::String& text, int id, const samples::SamplePack* pack, int columns, int rows)
{
    juce::PopupMenu::Item item (text);
    item.itemID = id;
    item.isEnabled = ! has (pack, columns, rows);
    item.image = std::make_unique<juce::DrawableImage> (PackSizeMenu::makeGridIcon (columns, rows));
    menu.addItem (std::move (item));
}
} // namespace pack_size_menu

juce::PopupMenu PackSizeMenu::build (const samples::SamplePack* pack, int offset, bool videoProduct)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Column count");
    const auto largest = PackChoices::largestGridSide (videoProduct);

    for (int columns = 1; columns <= largest; ++columns)
    {
        juce::PopupMenu rowsMenu;
        rowsMenu.addSectionHeader ("Row count");

        // Columns go in the high 16 bits and rows in the low 16. With offset 100, 3 columns by 2
        // rows is 103 and 102, or 0x670066. Counts start at 1, so with offset 0 no id is 0, the
        // result a dismissed menu gives.
        for (int rows = 1; rows <= largest; ++rows)
            pack_size_menu::addSize (rowsMenu, juce::String (rows), ((columns + offset) << 16) | (rows + offset), pack, columns, rows);

        menu.addSubMenu (juce::String (columns) + " x", rowsMenu, true,
                         std::make_unique<juce::DrawableImage> (makeGridIcon (columns, 1)));
    }

    return menu;
}

juce::PopupMenu PackSizeMenu::buildAddMenu (const samples::SamplePack* pack, bool videoProduct)
{
    juce::PopupMenu menu;
    pack_size_menu::addSize (menu, "4 x 4", 0x40004, pack, 4, 4);
    pack_size_menu::addSize (menu, "8 x 8", 0x80008, pack, 8, 8);
    pack_size_menu::addSize (menu, "6 x 4 (phone app)", 0x60004, pack, 6, 4);
    pack_size_menu::addSize (menu, "8 x 6 (tablet app)", 0x80006, pack, 8, 6);
    // Offset 0 keeps these ids in line with the fixed ones above: 4 by 4 is 0x40004 from either
    // place, so the caller decodes both alike.
    menu.addSubMenu ("Custom", build (pack, 0, videoProduct));
    return menu;
}

void PackSizeMenu::drawGridIcon (juce::Graphics& g, int columns, int rows, int size)
{
    // Guards the divisions below against a zero count.
    if (columns <= 0 || rows <= 0)
        return;

    // A side of n squares with one-pixel gaps takes n * (cell + 1) - 1 pixels, which must fit in
    // 30, hence 31 - n over n. The tighter side decides, so the squares stay square. For 8 by 4
    // the sides give 2 and 6, so cell is 2 and the grid is 23 by 11 pixels. Counts up to 15 leave
    // at least one pixel per square.
    const auto cell = juce::jmin (juce::roundToInt (std::floor ((31.0f - (float) rows) / (float) rows)),
                                  juce::roundToInt (std::floor ((31.0f - (float) columns) / (float) columns)));
    const auto pitch = cell + 1;
    const auto o = juce::roundToInt ((size - iconSize) * 0.5);
    // Centres the grid: for 8 by 4 at size 30, o is 0, x0 is 15 - 11 = 4 and y0 is 15 - 5 = 10.
    const auto x0 = o - (columns * pitch - 1) / 2 + iconSize / 2, y0 = o - (rows * pitch - 1) / 2 + iconSize / 2;
    g.setColour (juce::Colours::white);

    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            g.fillRect (x0 + c * pitch, y0 + r * pitch, cell, cell);
}

juce::Image PackSizeMenu::makeGridIcon (int columns, int rows)
{
    juce::Image icon (juce::Image::ARGB, iconSize, iconSize, true);
    juce::Graphics g (icon);
    drawGridIcon (g, columns, rows, iconSize);
    return icon;
}

} // namespace marlowfen_engine
