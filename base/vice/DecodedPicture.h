#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace vice
{

/** The picture of rows a decoder wrote: width × height pixels, each RGB or, withAlpha, RGBA. */
juce::Image pictureFromDecodedRows (const std::uint8_t* pixels, int width, int height, bool withAlpha);

} // namespace vice
