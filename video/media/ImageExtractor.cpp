#include "video/media/ImageExtractor.h"

#include "base/vice/TextUtilities.h"
#include "video/core/FrameCache.h"
#include "video/media/SourceVideoClientImageCache.h"
#include "video/media/SourceVideoServerZtVideo.h"

extern "C"
{
#include <libavutil/pixfmt.h>
}

namespace video
{

namespace image_extractor
{
bool endsWithAnyOf (const juce::String& path, std::initializer_list<const char*> endings)
{
    for (const auto* ending : endings)
        if (path.endsWithIgnoreCase (ending))
            return true;
    return false;
}

// A picture within 5% before the asked time still counts: the asked time may lie past the last frame.
constexpr double endSlack = 0.05;

/** Copies a BGRA picture into a new ARGB image (whose memory order is the same). */
juce::Image toImage (const std::uint8_t* bgra, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        std::memcpy (pixels.getLinePointer (y), bgra + (size_t) y * (size_t) width * 4, (size_t) width * 4);
    return image;
}
} // namespace image_extractor

juce::Image ImageExtractor::getStillImage (const std::string& uri, double time, double relativePosition)
{
    const auto path = vice::textFromOutside (uri.data(), uri.size(), vice::InvalidUtf8::refuse);
    if (! path.has_value() || ! juce::File::isAbsolutePath (*path))
        return {};
    if (image_extractor::endsWithAnyOf (*path, { ".glsl" }) || path->startsWith ("device://"))
        return {};
    if (image_extractor::endsWithAnyOf (*path, { ".jpg", ".jpeg", ".png", ".gif" }))
        return juce::ImageFileFormat::loadFrom (juce::File (*path));
    return videoStill (uri, time, relativePosition);
}

juce::Image ImageExtractor::videoStill (const std::string& path, double time, double relativePosition)
{
    SourceVideoServerZtVideo server (AV_PIX_FMT_BGRA, nullptr, maxLines);
    if (! server.open (path) || server.getPictureSize() <= 0)
        return {};
    const auto duration = server.getDuration();
    if (time < 0.0)
    {
        time = duration * (relativePosition < 0.0 ? defaultPosition : relativePosition);
        if (time <= 0.0)
            time = 2000.0;
    }
    if (duration <= 40.0)
        time = 0.0;

    const auto size = (std::uint64_t) server.getPictureSize();
    FrameCache frames (size, size, FrameCache::Storage::heap);
    SourceVideoClientImageCache cache (&frames, nullptr);
    cache.init (0, size, (std::uint32_t) size, true);
    cache.reset (-1);
    if (! server.seekToNear (time, image_extractor::endSlack, nullptr) || server.decodeFrames (&cache, 1, 0, nullptr) < 0.0)
        return {};
    auto* picture = cache.getFirstUsable (0);
    if (picture == nullptr)
        return {};
    return image_extractor::toImage (static_cast<const std::uint8_t*> (picture->getBuffer()), (int) server.getWidth(),
                                     (int) server.getHeight());
}

} // namespace video
