/*
 * Renders borders on a 40 x 30 canvas and compares them with plain rectangles, then checks the
 * paths behind them directly. Styles pass through paintBorder for the drawn cases, while the path
 * test keeps its painters to query buildPath and hasBorder. Strokes are centred on the edge, so
 * half their width falls outside the canvas.
 */
#include "maquillage/layout/BorderPainter.h"
#include "PaintingTestSupport.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace BorderPainterTest
{

using namespace PaintingTestSupport;

// Size and state are set before painting, because the path depends on the size and the colour on
// the state.
juce::Image paintBorder (const LayoutComponentStyle& style, bool active = false, bool over = false)
{
    BorderPainter painter;
    painter.applyStyle (style);
    painter.setSize (40, 30);
    painter.setActive (active);
    painter.setMouseOver (over);
    return render ([&] (juce::Graphics& g) { painter.paint (g); });
}

TEST (BorderPainter, SolidBordersMatchPlainDrawingPerState)
{
    const auto style = styleOf ({ { "border", "2" }, { "border-type", "solid" }, { "border-color", "ff0000ff" },
                                  { "border-color-over", "ff00ff00" }, { "border-color-active", "ffff0000" } });

    struct Row { bool active; bool over; juce::uint32 colour; };
    // With no colour for active and over together, the last row expects the over colour, as in the
    // second.
    const Row rows[] = {
        { false, false, 0xff0000ff }, { false, true, 0xff00ff00 }, { true, false, 0xffff0000 }, { true, true, 0xff00ff00 },
    };

    for (const auto& row : rows)
    {
        // Half of a 2-pixel stroke along the edges lies outside: what shows is a 1-pixel frame.
        const auto expected = render ([&] (juce::Graphics& g)
                                      {
                                          g.setColour (juce::Colour (row.colour));
                                          g.drawRect (0, 0, 40, 30, 1);
                                      });
        EXPECT_EQ (differences (paintBorder (style, row.active, row.over), expected), 0) << row.active << row.over;
    }
}

TEST (BorderPainter, NoTypeDrawsNothingAndDashesLeaveGaps)
{
    const auto blank = render ([] (juce::Graphics&) {});
    // A width and a colour are not enough: without a border type the canvas stays blank.
    EXPECT_EQ (differences (paintBorder (styleOf ({ { "border-top", "2" }, { "border-color", "ffffffff" } })), blank), 0);

    const auto dashedTop = paintBorder (styleOf ({ { "border-top", "2" }, { "border-type", "1" }, { "border-color", "ffffffff" } }));
    const auto expected = render ([] (juce::Graphics& g)
                                  {
                                      g.setColour (juce::Colours::white);
                                      // Along the 40-pixel top edge a dash covers 0 to 20, a gap
                                      // follows to 30, and the next dash is cut off by the right
                                      // edge at 40. The height is 1 because the upper half of the
                                      // 2-pixel stroke is off the canvas.
                                      g.fillRect (0, 0, 20, 1);
                                      g.fillRect (30, 0, 10, 1);
                                  });
    EXPECT_EQ (differences (dashedTop, expected), 0);
}

TEST (BorderPainter, PathsFollowTheSidesThatHaveAWidth)
{
    BorderPainter leftOnly;
    leftOnly.applyStyle (styleOf ({ { "border-left", "2" }, { "border-radius-top-left", "8" } }));
    leftOnly.setSize (40, 30);
    EXPECT_TRUE (leftOnly.hasBorder());
    // The bounds have no width: the path is a straight line down the left edge, and the radius of
    // 8 bends nothing because the top side has no border.
    EXPECT_EQ (leftOnly.buildPath (false).getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 0.0f, 30.0f));

    BorderPainter narrow;
    narrow.applyStyle (styleOf ({ { "border-radius", "20" } }));
    narrow.setSize (10, 100);
    const auto outline = narrow.buildPath (true);
    // A radius of 20 does not fit into a width of 10, yet the outline must stay inside the bounds.
    // The corner point at 0.5, 0.5 still lies outside it, so some rounding is left.
    EXPECT_EQ (outline.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 100.0f));
    EXPECT_FALSE (outline.contains (0.5f, 0.5f));
    // A radius alone counts as a border, although no side has a width and the path to stroke is
    // therefore empty.
    EXPECT_TRUE (narrow.hasBorder());
    EXPECT_TRUE (narrow.buildPath (false).isEmpty());

    BorderPainter none;
    none.applyStyle (LayoutComponentStyle());
    EXPECT_FALSE (none.hasBorder());
    EXPECT_TRUE (none.buildPath (false).isEmpty());
}

} // namespace BorderPainterTest
