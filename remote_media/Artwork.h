#pragma once

#include "base/vice/ImageURLComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace remote_media
{

/** The picture loader of the sites' windows (account pictures, logos, thumbnails): the toolkit's. */
using ImageURLComponent = vice::ImageURLComponent;

/** Replaces the picture by its centred square (whole-number halves). */
void cropToCentredSquare (juce::Image& image);

/** The picture scaled down, proportions kept, until it fits the limits; a picture that fits is
    returned as it is. */
juce::Image fitArtwork (const juce::Image& image, int maxWidth, int maxHeight);

/** The program's own artwork for an upload without one: 60 x 60 when small, else 500 x 500. Drawn
    once, then shared. */
juce::Image getDefaultArtwork (bool small);

} // namespace remote_media
