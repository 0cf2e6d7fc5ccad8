/*
 * Checks how a picture or drawable cut into five rows and five columns is spread over a
 * destination of another size. Each test turns a text of cut positions, normally four per axis,
 * into a map and hands it to a drawer with the picture's size. It then either inspects the pieces
 * and their laid-out rectangles or renders and compares pixels. The map has to be set first,
 * because the cuts are measured against that picture size.
 */
#include "maquillage/layout/SliceDrawer.h"
#include "PaintingTestSupport.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace SliceDrawerTest
{

using namespace PaintingTestSupport;

LayoutIntArray mapOf (const char* text)
{
    LayoutIntArray map;
    map = text;
    return map;
}

TEST (SliceDrawer, StretchingBandsCentreTheMiddlePieces)
{
    struct Row
    {
        const char* map;
        int pictureWidth, pictureHeight, width, height;
        int columnX[5], columnWidth[5], rowY[5], rowHeight[5];
    };

    const Row rows[] = {
        // Even edges: the stretching columns share the rest equally.
        { "10 20 30 40 10 20 30 40", 50, 50, 100, 100, { 0, 10, 45, 55, 90 }, { 10, 35, 10, 35, 10 }, { 0, 10, 45, 55, 90 }, { 10, 35, 10, 35, 10 } },
        // Unequal edges: the centre column is centred in the whole width, the centre row halfway
        // between the fixed rows.
        { "10 20 30 50 10 20 30 50", 70, 70, 100, 100, { 0, 10, 45, 55, 80 }, { 10, 35, 10, 25, 20 }, { 0, 10, 40, 50, 80 }, { 10, 30, 10, 30, 20 } },
    };

    for (const auto& row : rows)
    {
        SliceDrawer drawer;
        drawer.setSliceMap (mapOf (row.map), row.pictureWidth, row.pictureHeight);
        SliceDrawer::Sizes sizes;

        // Row-major order: piece (r, c) sits at r * 5 + c, both in the sizes given to layOut and
        // in the rectangles it returns.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                sizes[(size_t) (r * 5 + c)] = { drawer.getPiece (r, c).getWidth(), drawer.getPiece (r, c).getHeight() };

        // The second map has columns of 10, 10, 10, 20 and 20. In a width of 100 the centre column
        // takes 45 to 55, leaving 35 on its left and 25 on its right, whereas the rows split the
        // remaining 60 into 30 and 30.
        const auto destinations = SliceDrawer::layOut (sizes, row.width, row.height);

        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (destinations[(size_t) i].getX(), row.columnX[i]) << row.map << " column " << i;
            EXPECT_EQ (destinations[(size_t) i].getWidth(), row.columnWidth[i]) << row.map << " column " << i;
            EXPECT_EQ (destinations[(size_t) (i * 5)].getY(), row.rowY[i]) << row.map << " row " << i;
            EXPECT_EQ (destinations[(size_t) (i * 5)].getHeight(), row.rowHeight[i]) << row.map << " row " << i;
        }
    }
}

TEST (SliceDrawer, HostileMapsGiveNoNegativePieces)
{
    // These are no numbers at all, all cuts at zero, descending and extreme values, and a map with
    // seven numbers missing.
    for (const auto* text : { "", "0 0 0 0 0 0 0 0", "40 30 20 10 -5 99999999 -2147483648 2147483647", "5" })
    {
        SliceDrawer drawer;
        drawer.setSliceMap (mapOf (text), 50, 40);
        int area = 0;

        for (int r = 0; r < 5; ++r)
        {
            for (int c = 0; c < 5; ++c)
            {
                const auto piece = drawer.getPiece (r, c);
                EXPECT_GE (piece.getWidth(), 0) << text;
                EXPECT_GE (piece.getHeight(), 0) << text;
                EXPECT_TRUE (juce::Rectangle<int> (50, 40).contains (piece)) << text;
                area += piece.getWidth() * piece.getHeight();
            }
        }

        // The areas must add up to the picture's 2000 pixels, so bounding a bad cut may not drop
        // or repeat part of it.
        EXPECT_EQ (area, 50 * 40) << text;
    }
}

TEST (SliceDrawer, ImagesKeepTheirFixedPieces)
{
    const auto picture = quarters (20, 20);

    // At the picture's own size a centred map reproduces it.
    SliceDrawer centred;
    // Cuts at 5, 8, 12 and 15 of 20 give pieces of 5, 3, 4, 3 and 5, symmetric about the middle,
    // so centring moves nothing.
    centred.setSliceMap (mapOf ("5 8 12 15 5 8 12 15"), 20, 20);
    EXPECT_EQ (differences (render ([&] (juce::Graphics& g) { centred.drawImage (g, picture, 20, 20); }, 20, 20), picture), 0);

    // Eight zeros: the last piece is the whole picture, drawn once in the bottom-right corner.
    SliceDrawer zeros;
    zeros.setSliceMap (mapOf ("0 0 0 0 0 0 0 0"), 20, 20);
    // A 20 by 20 piece flush with the far corner of 40 by 30 starts at 40 - 20 = 20 and 30 - 20 =
    // 10.
    const auto expected = render ([&] (juce::Graphics& g) { g.drawImageAt (picture, 20, 10); }, 40, 30);
    EXPECT_EQ (differences (render ([&] (juce::Graphics& g) { zeros.drawImage (g, picture, 40, 30); }), expected), 0);

    // Corners stretched to twice the size keep their colours at the corners.
    const auto stretched = render ([&] (juce::Graphics& g) { centred.drawImage (g, picture, 40, 40); }, 40, 40);
    EXPECT_EQ (stretched.getPixelAt (1, 1), juce::Colours::red);
    EXPECT_EQ (stretched.getPixelAt (38, 1), juce::Colours::lime);
    EXPECT_EQ (stretched.getPixelAt (1, 38), juce::Colours::blue);
    EXPECT_EQ (stretched.getPixelAt (38, 38), juce::Colours::yellow);
}

TEST (SliceDrawer, DrawablesSmallerThanTheirEdgesShrinkInside)
{
    juce::DrawableRectangle rectangle;
    rectangle.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 40.0f)));
    rectangle.setFill (juce::Colours::white);

    SliceDrawer drawer;
    drawer.setSliceMap (mapOf ("15 18 22 25 15 18 22 25"), 40, 40);

    // Fixed edges of 15 + 4 + 15 do not fit in 20: they shrink, and nothing leaves the box.
    const auto painted = render ([&] (juce::Graphics& g) { drawer.drawDrawable (g, rectangle, 20, 20); });

    // Alpha up to 4 still passes outside the box, and ASSERT_LE leaves the test at the first stray
    // pixel instead of reporting hundreds.
    for (int y = 0; y < painted.getHeight(); ++y)
        for (int x = 0; x < painted.getWidth(); ++x)
            if (x >= 20 || y >= 20)
                ASSERT_LE (painted.getPixelAt (x, y).getAlpha(), 4) << x << ", " << y;

    // The corners must be painted, so the check above cannot pass by drawing nothing.
    for (auto corner : { juce::Point<int> (0, 0), juce::Point<int> (19, 0), juce::Point<int> (0, 19), juce::Point<int> (19, 19) })
        EXPECT_FALSE (differ (painted.getPixelAt (corner.x, corner.y), juce::Colours::white)) << corner.toString();

    // Nothing at all for an empty destination.
    EXPECT_EQ (differences (render ([&] (juce::Graphics& g) { drawer.drawDrawable (g, rectangle, 0, 30); }), render ([] (juce::Graphics&) {})), 0);
}

} // namespace SliceDrawerTest
