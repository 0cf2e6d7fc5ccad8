#include "lube/ui/Orientation.h"

#include <gtest/gtest.h>

namespace orientation_test
{

using lube::Orientation;

TEST (Orientation, DefaultsToRightToLeftAndComparesByNumber)
{
    EXPECT_EQ (Orientation().getValue(), 1);
    EXPECT_FALSE (Orientation() != Orientation::rightToLeft);
    EXPECT_TRUE (Orientation (2) != Orientation::rightToLeft);
    EXPECT_EQ (Orientation::leftToRight.getValue(), 0);
    EXPECT_EQ (Orientation::topToBottom.getValue(), 2);
    EXPECT_EQ (Orientation::bottomToTop.getValue(), 3);
}

TEST (Orientation, ClassifiesEachValue)
{
    struct Case
    {
        int value;
        bool horizontal, leftToRight, rightToLeft, topToBottom, bottomToTop, zeroOrThree, oneOrTwo;
    };

    const Case cases[] = {
        { 0, true, true, false, false, false, true, false },
        { 1, true, false, true, false, false, false, true },
        { 2, false, false, false, true, false, false, true },
        { 3, false, false, false, false, true, true, false },
        { -1, false, false, false, false, false, false, false },
        { 4, false, false, false, false, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const Orientation o (c.value);
        EXPECT_EQ (o.isHorizontal(), c.horizontal);
        EXPECT_EQ (o.isVertical(), ! c.horizontal);
        EXPECT_EQ (o.isLeftToRight(), c.leftToRight);
        EXPECT_EQ (o.isRightToLeft(), c.rightToLeft);
        EXPECT_EQ (o.isTopToBottom(), c.topToBottom);
        EXPECT_EQ (o.isBottomToTop(), c.bottomToTop);
        EXPECT_EQ (o.isLeftToRightOrBottomToTop(), c.zeroOrThree);
        EXPECT_EQ (o.isRightToLeftOrTopToBottom(), c.oneOrTwo);
    }
}

TEST (Orientation, NextCyclesThroughTheFourDirections)
{
    for (int start = 0; start < 4; ++start)
    {
        const Orientation o (start);
        EXPECT_EQ (o.next().getValue(), (start + 1) % 4);
        EXPECT_EQ (o.next().next().next().next(), o);
    }
}

TEST (Orientation, AdvancesThePositionByTheItem)
{
    struct Case
    {
        int value, x, y;
    };

    const Case cases[] = {
        { 0, 130, 50 },
        { 1, 70, 50 },
        { 2, 100, 70 },
        { 3, 100, 30 },
        { 7, 100, 50 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        int x = 100, y = 50;
        Orientation::advance (Orientation (c.value), y, 20, x, 30);
        EXPECT_EQ (x, c.x);
        EXPECT_EQ (y, c.y);
    }
}

// The opaque pixels of a drawn image, as (x, y) points.
juce::Array<juce::Point<int>> drawnPixels (const juce::Image& image)
{
    juce::Array<juce::Point<int>> points;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                points.add ({ x, y });

    return points;
}

TEST (Orientation, DrawsSeparatorsAcrossTheItems)
{
    for (const auto horizontal : { true, false })
    {
        SCOPED_TRACE (horizontal);
        juce::Image image (juce::Image::ARGB, 10, 8, true);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            Orientation::drawSeparator (horizontal ? Orientation::leftToRight : Orientation::bottomToTop, g, 10, 8, 3);
        }

        const auto points = drawnPixels (image);
        ASSERT_EQ (points.size(), horizontal ? 8 : 10);

        for (const auto& p : points)
            EXPECT_EQ (horizontal ? p.x : p.y, 3);
    }
}

} // namespace orientation_test
