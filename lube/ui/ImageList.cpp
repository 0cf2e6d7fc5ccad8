/*
 * Builds image lists and answers questions about their sizes, with the first image as the measure.
 */
#include "lube/ui/ImageList.h"

#include <algorithm>

namespace lube
{

ImageList makeImageList (const juce::Image& first)
{
    // Copying a juce::Image shares its pixels, so the list and the caller refer to the same
    // picture.
    return { first };
}

ImageList makeImageList (const juce::Image& first, const juce::Image& second)
{
    return { first, second };
}

ImageList makeImageList (const juce::Image& first, const juce::Image& second, const juce::Image& third)
{
    return { first, second, third };
}

ImageList makeImageList (const juce::Image& first, const juce::Image& second, const juce::Image& third,
                         const juce::Image& fourth)
{
    return { first, second, third, fourth };
}

bool haveSameSize (const ImageList& list)
{
    // For an empty list the lambda is not called, so front() is not reached.
    return std::all_of (list.begin(), list.end(), [&list] (const juce::Image& image)
    {
        return image.getWidth() == list.front().getWidth() && image.getHeight() == list.front().getHeight();
    });
}

int firstWidth (const ImageList& list)
{
    // front() on an empty vector is undefined, hence the test.
    return list.empty() ? 0 : list.front().getWidth();
}

int firstHeight (const ImageList& list)
{
    return list.empty() ? 0 : list.front().getHeight();
}

} // namespace lube
