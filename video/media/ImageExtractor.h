#pragma once

#include <juce_graphics/juce_graphics.h>

#include "video/core/CommandCompletion.h"

#include <string>

namespace video
{

class Core;

/** Still pictures of media files for the user interface: a video's picture at a time, an image
    file's picture, a shader's picture (rendered by the render thread of a core) or a camera's
    first picture. Any thread but the render thread; every still opens and frees its own decoder
    or camera, so an extractor keeps no state between stills. */
class ImageExtractor
{
public:
    /** The render core that renders shader stills (null: none, shader stills are invalid). The
        core must outlive the extractor's calls. */
    explicit ImageExtractor (Core* renderCore = nullptr) : core (renderCore) {}

    /** How long a shader still waits for the render thread, and a camera still for a picture. */
    void setLiveTimeout (int milliseconds) noexcept { liveTimeoutMs = milliseconds; }
    /** What became of the last shader still's render command (pending: it timed out). */
    CommandCompletion::Outcome getLastLiveOutcome() const noexcept { return lastLiveOutcome; }

    /** The fraction of the duration at which a still is taken when no time is given. */
    static constexpr double defaultPosition = 0.1;
    /** Image files bigger than this are not read. */
    static constexpr juce::int64 maxImageFileBytes = 64 * 1024 * 1024;
    /** Stills are at most this many lines high. */
    static constexpr int maxLines = 1080;

    /** The still of the file at time ms (negative: at the relative position of the duration,
        negative again: at defaultPosition); for a shader, its picture at the relative position;
        for a "device://" uri, the camera's first picture. An invalid image when none can be
        made. */
    juce::Image getStillImage (const std::string& uri, double time, double relativePosition);

    /** A picture file decoded by FFmpeg and downscaled to at most the lines, for pictures the
        bounded decoder does not take (WebP, TIFF, or larger than its bound); a picture over
        MediaProbe's area is refused (invalid image). */
    static juce::Image downscaledPicture (const juce::String& path, int lines = maxLines);

private:
    juce::Image videoStill (const std::string& path, double time, double relativePosition);
    juce::Image shaderStill (const juce::String& path, double relativePosition);
    juce::Image cameraStill (const std::string& uri);

    Core* core = nullptr;
    int liveTimeoutMs = 60000;
    CommandCompletion::Outcome lastLiveOutcome = CommandCompletion::Outcome::pending;
};

} // namespace video
