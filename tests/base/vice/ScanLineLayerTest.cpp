/*
 * Renders a vice::ScanLineLayer into an image and checks which rows or columns were drawn. The
 * helper reduces a snapshot to one flag per line, which the tests compare with the expected
 * pattern.
 */
#include "base/vice/ScanLineLayer.h"

#include <gtest/gtest.h>

namespace scan_line_layer_test
{

// Samples the far edge, the last column for rows and the last row for columns, so a line that
// stops short of the edge counts as not drawn. Any alpha above zero counts, which lets layers of
// partial opacity pass.
std::vector<bool> drawnLines (juce::Component& layer, bool rows)
{
    const auto image = layer.createComponentSnapshot (layer.getLocalBounds(), false);
    std::vector<bool> drawn;

    for (int i = 0; i < (rows ? image.getHeight() : image.getWidth()); ++i)
    {
        const auto pixel = rows ? image.getPixelAt (image.getWidth() - 1, i) : image.getPixelAt (i, image.getHeight() - 1);
        drawn.push_back (pixel.getAlpha() > 0);
    }

    return drawn;
}

TEST (ScanLineLayer, DrawsEveryEvenRowOrColumnAcrossTheLayer)
{
    vice::ScanLineLayer rows ("rows", true, 0.5f, juce::Colours::red);
    rows.setSize (7, 5);
    EXPECT_EQ (drawnLines (rows, true), (std::vector<bool> { true, false, true, false, true }));

    vice::ScanLineLayer columns ("columns", false, 1.0f, juce::Colours::green);
    columns.setSize (4, 3);
    EXPECT_EQ (drawnLines (columns, false), (std::vector<bool> { true, false, true, false }));
    EXPECT_EQ (columns.createComponentSnapshot ({ 4, 3 }).getPixelAt (0, 0), juce::Colours::green);
}

TEST (ScanLineLayer, KeepsTheFirstPatternAndWaitsForARealSize)
{
    // The empty size sets no pattern, so 3 x 2 is the first real one and draws row 0 only. Growing
    // to six rows keeps that pattern: rows 2 and 4 stay empty, although a layer first sized 3 x 6
    // would draw them.
    vice::ScanLineLayer layer ("layer", true, 1.0f, juce::Colours::white);
    layer.setSize (0, 0);
    layer.setSize (3, 2);
    layer.setSize (3, 6);
    EXPECT_EQ (drawnLines (layer, true), (std::vector<bool> { true, false, false, false, false, false }));
}

} // namespace scan_line_layer_test
