#include "base/vice/Frame.h"

#include <gtest/gtest.h>

namespace frame_test
{

/** Whether anything was drawn on the row of the top line, just right of where its first piece ends. */
bool topLineDrawnAfterFirstPiece (vice::Frame& frame)
{
    const auto image = frame.createComponentSnapshot (frame.getLocalBounds(), false);
    const auto insets = frame.getInsets();
    const auto l = (insets.getLeft() + insets.getRight()) / 2;
    const auto x = juce::roundToInt (insets.getLeft() * 0.5) + l + 2;
    const auto y = juce::roundToInt (insets.getTop() * 0.5);
    return image.getPixelAt (x, y).getAlpha() > 0 || image.getPixelAt (x, y - 1).getAlpha() > 0;
}

TEST (Frame, PlacesItsChildInsideTheInsets)
{
    juce::Component first, second;
    vice::Frame frame (&first, "Title", { 20, 10, 6, 8 });
    frame.setSize (200, 100);
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (10, 20, 182, 74));
    EXPECT_TRUE (first.isVisible());

    frame.setInsets ({ 4, 4, 4, 4 });
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (4, 4, 192, 92));

    frame.setContent (&second);
    EXPECT_EQ (frame.getNumChildComponents(), 1);
    EXPECT_EQ (first.getParentComponent(), nullptr) << "removed, not deleted";
    EXPECT_EQ (second.getBounds(), juce::Rectangle<int> (4, 4, 192, 92));

    frame.setContent (nullptr);
    EXPECT_EQ (frame.getNumChildComponents(), 0);
}

TEST (Frame, LeavesAGapForATitleThatFitsAndDrawsAWholeLineOtherwise)
{
    vice::Frame frame (nullptr, "Mapping", { 20, 10, 10, 10 });
    frame.setSize (300, 80);
    EXPECT_FALSE (topLineDrawnAfterFirstPiece (frame));

    frame.setSize (40, 80);
    EXPECT_TRUE (topLineDrawnAfterFirstPiece (frame)) << "title wider than the space between the sides";

    frame.setSize (300, 80);
    frame.setTitle ({});
    EXPECT_TRUE (topLineDrawnAfterFirstPiece (frame));
}

} // namespace frame_test
