#include "lube/ui/ImageList.h"

#include <gtest/gtest.h>

namespace image_list_test
{

juce::Image image (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

TEST (ImageList, KeepsImagesInArgumentOrder)
{
    const auto a = image (1, 1), b = image (2, 2), c = image (3, 3), d = image (4, 4);

    EXPECT_EQ (lube::makeImageList (a), lube::ImageList ({ a }));
    EXPECT_EQ (lube::makeImageList (a, b), lube::ImageList ({ a, b }));
    EXPECT_EQ (lube::makeImageList (a, b, c), lube::ImageList ({ a, b, c }));
    EXPECT_EQ (lube::makeImageList (a, b, c, d), lube::ImageList ({ a, b, c, d }));
}

TEST (ImageList, ComparesSizesWithTheFirstImage)
{
    EXPECT_TRUE (lube::haveSameSize ({}));
    EXPECT_TRUE (lube::haveSameSize (lube::makeImageList (image (8, 6))));
    EXPECT_TRUE (lube::haveSameSize (lube::makeImageList (image (8, 6), image (8, 6), image (8, 6))));
    EXPECT_FALSE (lube::haveSameSize (lube::makeImageList (image (8, 6), image (9, 6))));
    EXPECT_FALSE (lube::haveSameSize (lube::makeImageList (image (8, 6), image (8, 6), image (8, 7))));
}

TEST (ImageList, MeasuresTheFirstImage)
{
    EXPECT_EQ (lube::firstWidth ({}), 0);
    EXPECT_EQ (lube::firstHeight ({}), 0);

    const auto list = lube::makeImageList (image (8, 6), image (3, 2));
    EXPECT_EQ (lube::firstWidth (list), 8);
    EXPECT_EQ (lube::firstHeight (list), 6);
}

} // namespace image_list_test
