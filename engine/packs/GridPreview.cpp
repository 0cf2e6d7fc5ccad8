/*
 * Draws a centred grid of equal white squares: setGrid stores the counts and asks for a repaint,
 * and paint works the squares out afresh from the component's current size.
 */
#include "engine/packs/GridPreview.h"

namespace marlowfen_engine
{

namespace grid_preview
{
constexpr int gap = 3;
} // namespace grid_preview

void GridPreview::setGrid (int c, int r)
{
    columns = c;
    rows = r;
    repaint();
}

juce::Array<juce::Rectangle<int>> GridPreview::layoutCells (int w, int h, int columns, int rows)
{
    using grid_preview::gap;
    juce::Array<juce::Rectangle<int>> cells;

    if (columns <= 0 || rows <= 0)
        return cells;

    const auto m = (float) juce::jmin (w, h);
    // The shorter side bounds both counts, and the last cell needs no gap after it: 100 by 100
    // with 4 by 4 gives floor (91 / 4) = 22, so the grid spans 97 and starts at 2.
    const auto side = juce::jmin (juce::roundToInt (std::floor ((m - (float) (gap * rows) + gap) / (float) rows)),
                                  juce::roundToInt (std::floor ((m - (float) (gap * columns) + gap) / (float) columns)));

    if (side <= 0)
        return cells;

    const auto pitch = side + gap;
    const auto x0 = w / 2 - (columns * pitch - gap) / 2, y0 = h / 2 - (rows * pitch - gap) / 2;

    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            cells.add ({ x0 + c * pitch, y0 + r * pitch, side, side });

    return cells;
}

void GridPreview::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);

    for (const auto& cell : layoutCells (getWidth(), getHeight(), columns, rows))
        g.fillRect (cell);
}

} // namespace marlowfen_engine
