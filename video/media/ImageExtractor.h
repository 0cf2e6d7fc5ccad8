#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace video
{

/** Still pictures of media files for the user interface: a video's picture at a time, or an
    image file's picture. Any thread but the render thread; every still opens and frees its own
    decoder, so an extractor keeps no FFmpeg state between stills. */
class ImageExtractor
{
public:
    /** The fraction of the duration at which a still is taken when no time is given. */
    static constexpr double defaultPosition = 0.1;
    /** Stills are at most this many lines high. */
    static constexpr int maxLines = 1080;

    /** The still of the file at time ms (negative: at the relative position of the duration,
        negative again: at defaultPosition); an invalid image when none can be made. Shader and
        camera stills need the render thread and are not made here: invalid. */
    juce::Image getStillImage (const std::string& uri, double time, double relativePosition);

private:
    juce::Image videoStill (const std::string& path, double time, double relativePosition);
};

} // namespace video
