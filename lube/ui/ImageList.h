#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace lube
{

/** An ordered list of images, as image anchorables keep them (one per anchor state). */
using ImageList = std::vector<juce::Image>;

/** A list of the given images in argument order. */
ImageList makeImageList (const juce::Image& first);
ImageList makeImageList (const juce::Image& first, const juce::Image& second);
ImageList makeImageList (const juce::Image& first, const juce::Image& second, const juce::Image& third);
ImageList makeImageList (const juce::Image& first, const juce::Image& second, const juce::Image& third,
                         const juce::Image& fourth);

/** True when the list is empty or every image has the first one's width and height. */
bool haveSameSize (const ImageList& list);

/** The first image's width or height; 0 for an empty list. */
int firstWidth (const ImageList& list);
int firstHeight (const ImageList& list);

} // namespace lube
