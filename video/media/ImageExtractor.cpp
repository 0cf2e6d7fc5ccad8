#include "video/media/ImageExtractor.h"

#include "base/vice/TextUtilities.h"
#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/FrameCache.h"
#include "video/core/RenderCommands.h"
#include "video/media/BmpReader.h"
#include "video/media/CameraStill.h"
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

// The render tree answers still requests as a whole, not a slot.
constexpr int renderStillTarget = 80;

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
    if (path.has_value() && path->startsWith ("device://"))
        return cameraStill (uri);
    if (! path.has_value() || ! juce::File::isAbsolutePath (*path))
        return {};
    if (image_extractor::endsWithAnyOf (*path, { ".glsl" }))
        return shaderStill (*path, relativePosition);
    if (image_extractor::endsWithAnyOf (*path, { ".jpg", ".jpeg", ".png", ".gif", ".bmp" }))
    {
        // A header may declare gigabytes in a few bytes: only a picture within the bounds is decoded.
        juce::MemoryBlock bytes;
        const juce::File file (*path);
        if (file.getSize() > maxImageFileBytes || ! file.loadFileAsData (bytes))
            return {};
        return BmpReader::loadPicture (bytes.getData(), bytes.getSize());
    }
    return videoStill (uri, time, relativePosition);
}

juce::Image ImageExtractor::shaderStill (const juce::String& path, double relativePosition)
{
    if (core == nullptr)
        return {};
    // The answer lands in the completion, which the queued command shares: a render thread that
    // answers after this gave up writes into it, never into freed memory; a core that stops
    // discards the command and wakes this thread at once.
    const auto done = core->send (ControlMessage (image_extractor::renderStillTarget, RenderCommands::RenderStillFrame, path, relativePosition),
                                  liveTimeoutMs);
    lastLiveOutcome = done->getOutcome();
    const auto reply = done->getReply();
    const auto* png = reply.getBinaryData();
    if (lastLiveOutcome != CommandCompletion::Outcome::handled || png == nullptr)
        return {};
    return juce::ImageFileFormat::loadFrom (png->getData(), png->getSize());
}

juce::Image ImageExtractor::cameraStill (const std::string& uri)
{
    auto camera = CameraStill::open (uri);
    return camera != nullptr ? camera->waitForPicture (liveTimeoutMs) : juce::Image();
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
