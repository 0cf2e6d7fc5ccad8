/*
 * Checks the titler's layout arithmetic with plain numbers, without rendering. Sizes and positions
 * are fractions of the output, so 1 is its full width or height. The three tests cover an image's
 * size, the place of a panel of known size, and the movement of scrolling text within a range.
 */
#include "video/titler/TitlerLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace video_test
{
namespace titler_layout_test
{

using video::TitlerLayout;

TEST (TitlerLayout, AnImageKeepsItsProportionsAndItsLongerSideSpansTheScale)
{
    struct Case
    {
        const char* name;
        float aspectWidth, aspectHeight, outputWidth, outputHeight, scale;
        float width, height;
    };
    // The longer side gets the scale and the other follows from the picture's and the output's
    // shapes. A square at scale 1 on 1600 by 900 fills the height, so its width is 900 / 1600 =
    // 0.5625 of the output.
    const Case cases[] = {
        { "a picture of the output's shape at half size", 1.0f, 1080.0f / 1920.0f, 1920, 1080, 0.5f, 0.5f, 0.5f },
        { "an upright picture on a wide output", 1080.0f / 1920.0f, 1.0f, 1920, 1080, 0.5f, 0.5625f * 0.5f / (1920.0f / 1080.0f), 0.5f },
        { "a square picture on a wide output", 1.0f, 1.0f, 1600, 900, 1.0f, 0.5625f, 1.0f },
        { "a wide picture on a tall output", 1.0f, 0.5f, 900, 1600, 1.0f, 1.0f, 0.5f * 900.0f / 1600.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto size = TitlerLayout::imageSize (c.aspectWidth, c.aspectHeight, c.outputWidth, c.outputHeight, c.scale);
        EXPECT_NEAR (c.width, size.x, 1.0e-4f);
        EXPECT_NEAR (c.height, size.y, 1.0e-4f);
    }
}

TEST (TitlerLayout, TheJustificationPlacesThePanelAndTheFirstFlagOfAnAxisWins)
{
    const juce::Point<float> size (0.5f, 0.25f);
    struct Case
    {
        int flags;
        float left, top;
    };
    // Centring leaves half the free space before the panel, (1 - 0.5) / 2 = 0.25 across and (1 -
    // 0.25) / 2 = 0.375 down; right and bottom leave all of it, 0.5 and 0.75. An axis without a
    // flag starts at 0.
    const Case cases[] = {
        { TitlerLayout::centred, 0.25f, 0.375f },
        { TitlerLayout::left | TitlerLayout::top, 0.0f, 0.0f },
        { TitlerLayout::right | TitlerLayout::bottom, 0.5f, 0.75f },
        { TitlerLayout::left | TitlerLayout::right, 0.0f, 0.0f },                  // left beats right; no vertical flag: top
        { TitlerLayout::horizontallyCentred | TitlerLayout::right, 0.25f, 0.0f }, // centred beats right
        { TitlerLayout::top | TitlerLayout::verticallyCentred | TitlerLayout::bottom, 0.0f, 0.0f },
        { 0, 0.0f, 0.0f },
        { -1, 0.0f, 0.0f }, // every flag
    };
    for (const auto& c : cases)
    {
        const auto topLeft = TitlerLayout::place (c.flags, size);
        EXPECT_FLOAT_EQ (c.left, topLeft.x) << c.flags;
        EXPECT_FLOAT_EQ (c.top, topLeft.y) << c.flags;
    }
}

TEST (TitlerLayout, AScrollingTextMovesByItsPositionAndComesRoundAtTheEnds)
{
    EXPECT_EQ (juce::Range<float> (-1.0f, 2.0f), TitlerLayout::horizontalScrollRange (TitlerLayout::left, 0.5f));
    EXPECT_EQ (juce::Range<float> (-1.5f, 1.5f), TitlerLayout::horizontalScrollRange (TitlerLayout::horizontallyCentred, 0.5f));
    EXPECT_EQ (juce::Range<float> (-2.0f, 1.0f), TitlerLayout::horizontalScrollRange (TitlerLayout::right, 0.5f));
    // The vertical axis runs the other way: top has the range that right has, and bottom that of
    // left.
    EXPECT_EQ (juce::Range<float> (-2.0f, 1.0f), TitlerLayout::verticalScrollRange (TitlerLayout::top, 0.5f));
    EXPECT_EQ (juce::Range<float> (-1.0f, 2.0f), TitlerLayout::verticalScrollRange (TitlerLayout::bottom, 0.5f));
    EXPECT_TRUE (TitlerLayout::verticalScrollRange (0, 0.5f).isEmpty());

    const juce::Range<float> range (-1.0f, 2.0f);
    struct Case
    {
        const char* name;
        float current, position, seconds, next;
    };
    // Speed is (position - 0.5) * 2 units a second. Coming round lands exactly on the opposite end
    // and drops the excess: 1.9 + 0.25 = 2.15 is past 2, so the result is -1 and not -0.85.
    // Standing still at position 0.5, or on a NaN or infinite input, means returning 0, while a
    // zero frame time keeps the current value.
    const Case cases[] = {
        { "position 0.5 stands still, wherever it was", 1.2f, 0.5f, 1.0f, 0.0f },
        { "position 1 moves a unit a second", 0.0f, 1.0f, 0.25f, 0.25f },
        { "position 0 moves back", 0.0f, 0.0f, 0.25f, -0.25f },
        { "past the far end it comes round to the near one", 1.9f, 1.0f, 0.25f, -1.0f },
        { "past the near end it comes round to the far one", -0.9f, 0.0f, 0.25f, 2.0f },
        { "no frame time, no move", 0.5f, 1.0f, 0.0f, 0.5f },
        { "a NaN position stands still", 0.5f, std::nanf (""), 1.0f, 0.0f },
        { "an endless frame time stands still", 0.5f, 1.0f, INFINITY, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (c.next, TitlerLayout::scroll (c.current, c.position, c.seconds, range)) << c.name;
    // A default range runs from 0 to 0, so the half second of movement has nowhere to go.
    EXPECT_FLOAT_EQ (0.0f, TitlerLayout::scroll (0.0f, 1.0f, 0.5f, {})) << "no justification of the axis: it stays at 0";
}

} // namespace titler_layout_test
} // namespace video_test
