/*
 * Turns a uri or path into one still by choosing a route from its text: cameras by their scheme,
 * shaders and common image files by their ending, and everything else through videoStill. That
 * last route first tries the file as a single picture through FFmpeg, and only then opens a
 * server, seeks and decodes a frame into a cache made for the call. Calls block until the still is
 * ready or has failed, and a route that yields nothing returns an invalid image.
 */
#include "video/media/ImageExtractor.h"

#include "base/vice/TextUtilities.h"
#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/FrameCache.h"
#include "video/core/RenderCommands.h"
#include "ombra/media/FfmpegInput.h"
#include "ombra/media/MediaProbe.h"
#include "video/media/BmpReader.h"
#include "video/media/CameraStill.h"
#include "video/media/SourceVideoClientImageCache.h"
#include "video/media/SourceVideoServer.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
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
    // Copied line by line because the image may pad its lines, while the source rows are exactly
    // width * 4 bytes long.
    for (int y = 0; y < height; ++y)
        std::memcpy (pixels.getLinePointer (y), bgra + (size_t) y * (size_t) width * 4, (size_t) width * 4);
    return image;
}
/** The first picture the decoder gives, as BGRA at most the lines high. */
juce::Image decodeFirstPicture (AVFormatContext& format, AVCodecContext& codec, int lines)
{
    auto* packet = av_packet_alloc();
    auto* frame = av_frame_alloc();
    juce::Image image;
    bool decoded = false;

    // A decoder may need several packets before it gives a picture, so up to 16 are read. At the
    // end of the file a null packet drains the decoder, and one last receive is tried before the
    // loop stops.
    for (int reads = 0; packet != nullptr && frame != nullptr && ! decoded && reads < 16; ++reads)
    {
        const bool more = av_read_frame (&format, packet) >= 0;
        avcodec_send_packet (&codec, more ? packet : nullptr);
        av_packet_unref (packet);
        decoded = avcodec_receive_frame (&codec, frame) >= 0;
        if (! more)
            break;
    }

    if (decoded && frame->width > 0 && frame->height > 0)
    {
        // Only ever scales down: 4000 x 3000 with 1080 lines becomes 1080 high and 4000 * 1080 /
        // 3000 = 1440 wide. The product is taken in 64 bits so that it cannot overflow, and a very
        // narrow picture keeps a width of at least 1.
        const auto height = std::min (frame->height, lines);
        const auto width = std::max (1, (int) ((juce::int64) frame->width * height / frame->height));
        auto* scaler = sws_getContext (frame->width, frame->height, (AVPixelFormat) frame->format, width, height, AV_PIX_FMT_BGRA,
                                       SWS_AREA, nullptr, nullptr, nullptr);
        if (scaler != nullptr)
        {
            std::vector<std::uint8_t> bgra ((size_t) width * (size_t) height * 4);
            uint8_t* planes[4] = { bgra.data(), nullptr, nullptr, nullptr };
            const int strides[4] = { width * 4, 0, 0, 0 };
            // sws_scale returns the number of lines it wrote; anything but the full height leaves
            // the image invalid.
            if (sws_scale (scaler, frame->data, frame->linesize, 0, frame->height, planes, strides) == height)
                image = toImage (bgra.data(), width, height);
            sws_freeContext (scaler);
        }
    }

    av_frame_free (&frame);
    av_packet_free (&packet);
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
    if (image_extractor::endsWithAnyOf (*path, { ".glsl", ".fs" }))
        return shaderStill (*path, relativePosition);
    if (image_extractor::endsWithAnyOf (*path, { ".jpg", ".jpeg", ".png", ".gif", ".bmp" }))
    {
        // A header may declare gigabytes in a few bytes: only a picture within the bounds is decoded.
        juce::MemoryBlock bytes;
        const juce::File file (*path);
        // The size is tested before loading, so a file over the limit is not brought into memory.
        if (file.getSize() > maxImageFileBytes || ! file.loadFileAsData (bytes))
            return {};
        if (auto picture = BmpReader::loadPicture (bytes.getData(), bytes.getSize()); picture.isValid())
            return picture;
        // Over the bounded decoder's size, a picture FFmpeg may decode is downscaled as it is.
        return downscaledPicture (*path);
    }
    return videoStill (uri, time, relativePosition);
}

juce::Image ImageExtractor::shaderStill (const juce::String& path, double relativePosition)
{
    // Without a core lastLiveOutcome keeps the value of an earlier call.
    if (core == nullptr)
        return {};
    // The answer lands in the completion, which the queued command shares: a render thread that
    // answers after this gave up writes into it, never into freed memory; a core that stops
    // discards the command and wakes this thread at once.
    const auto done = core->send (ControlMessage (image_extractor::renderStillTarget, RenderCommands::RenderStillFrame, path, relativePosition),
                                  liveTimeoutMs);
    // Stored before the reply is judged, so that after an invalid image the caller can still tell
    // a timeout from a command that was discarded or handled without a picture.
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
    // The camera lives only for this call: its listener is removed when the function returns,
    // whether or not a picture came.
    return camera != nullptr ? camera->waitForPicture (liveTimeoutMs) : juce::Image();
}

juce::Image ImageExtractor::downscaledPicture (const juce::String& path, int lines)
{
    const auto probe = media::MediaProbe::of (juce::File (path));
    // Moving files are refused here, which sends videoStill on to the decoder that can seek to the
    // asked time.
    if (! probe.hasPicture || probe.moving)
        return {};
    auto stream = juce::File (path).createInputStream();
    if (stream == nullptr)
        return {};

    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    juce::String error;
    {
        // The lock covers opening and, further down, closing. Decoding runs between the two
        // without it, so a slow picture does not hold up other threads that open or close inputs.
        const std::lock_guard<std::mutex> sl (media::FfmpegInput::openCloseLock());
        format = media::FfmpegInput::open (*stream, io, error);
        const auto index = format != nullptr ? av_find_best_stream (format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) : -1;
        const auto* decoder = index >= 0 ? avcodec_find_decoder (format->streams[index]->codecpar->codec_id) : nullptr;
        codec = decoder != nullptr ? avcodec_alloc_context3 (decoder) : nullptr;
        // avcodec_free_context also sets codec to null, which is what makes the code below skip
        // decoding after a failed setup.
        if (codec != nullptr
            && (avcodec_parameters_to_context (codec, format->streams[index]->codecpar) < 0 || avcodec_open2 (codec, decoder, nullptr) < 0))
            avcodec_free_context (&codec);
    }

    juce::Image image;
    if (codec != nullptr)
        image = image_extractor::decodeFirstPicture (*format, *codec, lines);

    // Reached after a failed setup as well. The explicit close must stay ahead of the end of the
    // function, because stream, which the input was opened on, is destroyed there.
    const std::lock_guard<std::mutex> sl (media::FfmpegInput::openCloseLock());
    avcodec_free_context (&codec);
    media::FfmpegInput::close (format, io);
    return image;
}

juce::Image ImageExtractor::videoStill (const std::string& path, double time, double relativePosition)
{
    // The path is a pack's or a drop's: only strictly valid UTF-8 becomes a name to open.
    if (const auto text = vice::textFromOutside (path.data(), path.size(), vice::InvalidUtf8::refuse); ! text.has_value())
        return {};
    else if (const auto picture = downscaledPicture (*text); picture.isValid())
        return picture;
    // BGRA is asked for because toImage copies four bytes a pixel in that order without
    // converting.
    const auto made = SourceVideoServer::makeFor (path, AV_PIX_FMT_BGRA, maxLines);
    auto& server = *made;
    if (! server.open (path) || server.getPictureSize() <= 0)
        return {};
    const auto duration = server.getDuration();
    // For a clip of 60000 ms a negative time with relative position 0.25 gives 15000 ms, and with
    // a negative relative position 60000 * 0.1 = 6000 ms. A relative position of 0 gives 2000 ms,
    // not the first frame.
    if (time < 0.0)
    {
        time = duration * (relativePosition < 0.0 ? defaultPosition : relativePosition);
        if (time <= 0.0)
            time = 2000.0;
    }
    // Overrides a time the caller gave, too.
    if (duration <= 40.0)
        time = 0.0;

    const auto size = (std::uint64_t) server.getPictureSize();
    // Sized from a single picture. The image cache is given the address of frames, so frames is
    // declared first and thereby destroyed last.
    FrameCache frames (size, size, FrameCache::Storage::heap);
    SourceVideoClientImageCache cache (&frames, nullptr);
    cache.init (0, size, (std::uint32_t) size, true);
    cache.reset (-1);
    // Decoding is tried only after a successful seek, and a negative result from it counts as
    // failure.
    if (! server.seekToNear (time, image_extractor::endSlack, nullptr) || server.decodeFrames (&cache, 1, 0, nullptr) < 0.0)
        return {};
    auto* picture = cache.getFirstUsable (0);
    if (picture == nullptr)
        return {};
    // toImage copies the pixels, so the returned image does not depend on the cache that ends with
    // this call.
    return image_extractor::toImage (static_cast<const std::uint8_t*> (picture->getBuffer()), (int) server.getWidth(),
                                     (int) server.getHeight());
}

} // namespace video
