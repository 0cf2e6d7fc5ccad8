/*
 * Checks an animated WebP held in memory, builds a table of frame start times and decodes pictures
 * on demand. Both open functions end in readFrameTable, which fills size, loop count and times
 * without decoding a picture; an animation that fails there is not handed out. The time queries
 * work on that table alone. decodeUpTo creates the decoder when first needed and moves it forward
 * frame by frame, starting over to go back. Demuxer and decoder read straight from the bytes
 * member, which must therefore stay unchanged as long as the decoder exists.
 */
#include "ombra/media/WebpAnimation.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>

namespace media
{

namespace webp_animation
{
constexpr size_t headerBytes = 21; // "RIFF", size, "WEBP", "VP8X", chunk size, flags

std::uint32_t littleEndian32 (const std::uint8_t* p) noexcept
{
    // Assembled byte by byte, so the result depends on neither the machine's byte order nor the
    // pointer's alignment.
    return (std::uint32_t) p[0] | (std::uint32_t) p[1] << 8 | (std::uint32_t) p[2] << 16 | (std::uint32_t) p[3] << 24;
}

/** The frame's time as it is shown. */
double shownMs (int duration) noexcept
{
    // The limit itself is included: 10 ms is shown for 100 ms, but 11 ms stays 11.
    return duration <= WebpAnimation::shortestFrameMs ? (double) WebpAnimation::defaultFrameMs : (double) duration;
}

/** Each frame's bitstream header is whole and readable: a frame that is not could only show
    as a picture that stops there. */
bool framesAreReadable (WebPDemuxer& demuxer)
{
    WebPIterator frame;

    // libwebp counts frames from 1; asking for 0 would give the last one.
    if (! WebPDemuxGetFrame (&demuxer, 1, &frame))
        return false;

    bool readable = true;

    do
    {
        WebPBitstreamFeatures features;
        readable = WebPGetFeatures (frame.fragment.bytes, frame.fragment.size, &features) == VP8_STATUS_OK;
    } while (readable && WebPDemuxNextFrame (&frame));

    WebPDemuxReleaseIterator (&frame);
    return readable;
}
} // namespace webp_animation

WebpAnimation::~WebpAnimation()
{
    WebPAnimDecoderDelete (decoder);
}

bool WebpAnimation::looksAnimated (const void* data, size_t size) noexcept
{
    const auto* header = static_cast<const std::uint8_t*> (data);
    // The size test comes first because the others read up to byte 20.
    return size >= webp_animation::headerBytes && std::memcmp (header, "RIFF", 4) == 0
           && std::memcmp (header + 8, "WEBPVP8X", 8) == 0 && (header[20] & ANIMATION_FLAG) != 0;
}

bool WebpAnimation::isAnimation (const juce::File& file)
{
    std::uint8_t header[webp_animation::headerBytes] = {};
    juce::FileInputStream stream (file);
    // A file shorter than the header gives a short read and so counts as no animation.
    return stream.openedOk() && stream.read (header, (int) sizeof (header)) == (int) sizeof (header)
           && looksAnimated (header, sizeof (header));
}

std::unique_ptr<WebpAnimation> WebpAnimation::open (const juce::File& file, juce::String& problem)
{
    juce::MemoryBlock bytes;

    if (file.getSize() > maxFileBytes)
    {
        problem = "The animation's file is larger than " + juce::String (maxFileBytes / (1024 * 1024)) + " MB";
        return nullptr;
    }

    if (! file.loadFileAsData (bytes))
    {
        problem = "The file cannot be read";
        return nullptr;
    }

    return open (std::move (bytes), problem);
}

std::unique_ptr<WebpAnimation> WebpAnimation::open (juce::MemoryBlock fileBytes, juce::String& problem)
{
    // Needed besides the check on the file: bytes can come in directly, and a file can grow
    // between the size query and the load.
    if (fileBytes.getSize() > (size_t) maxFileBytes)
    {
        problem = "The animation's file is larger than " + juce::String (maxFileBytes / (1024 * 1024)) + " MB";
        return nullptr;
    }

    std::unique_ptr<WebpAnimation> animation (new WebpAnimation());
    animation->bytes = std::move (fileBytes);
    return animation->readFrameTable (problem) ? std::move (animation) : nullptr;
}

bool WebpAnimation::readFrameTable (juce::String& problem)
{
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    const auto size = bytes.getSize();

    if (! looksAnimated (data, size))
    {
        problem = "The file is no animated WebP picture";
        return false;
    }

    // What follows the RIFF chunk would be read by no one: a file with more is not what it says.
    if (size > (size_t) webp_animation::littleEndian32 (data + 4) + 8)
    {
        problem = "The animated WebP picture has bytes after its end";
        return false;
    }

    const WebPData whole { data, size };
    auto* demuxer = WebPDemux (&whole);

    if (demuxer == nullptr)
    {
        problem = "The animated WebP picture is damaged or cut short";
        return false;
    }

    width = (int) WebPDemuxGetI (demuxer, WEBP_FF_CANVAS_WIDTH);
    height = (int) WebPDemuxGetI (demuxer, WEBP_FF_CANVAS_HEIGHT);
    loopCount = (int) WebPDemuxGetI (demuxer, WEBP_FF_LOOP_COUNT);
    const auto frames = WebPDemuxGetI (demuxer, WEBP_FF_FRAME_COUNT);

    // From here on a problem is only noted, not returned at once, so that the demuxer is still
    // deleted below. The product is widened to 64 bits because two large sides would overflow an
    // int.
    if (width <= 0 || height <= 0 || (juce::int64) width * height > maxCanvasPixels)
        problem = "The animation is too large to be shown (" + juce::String (width) + " x " + juce::String (height) + ")";
    else if (frames == 0 || frames > (std::uint32_t) maxFrames)
        problem = "The animation has " + juce::String (frames) + " frames: from 1 to " + juce::String (maxFrames) + " can be played";
    else if (! webp_animation::framesAreReadable (*demuxer))
        problem = "The animated WebP picture is damaged";

    WebPIterator frame;

    // An empty problem string means success so far, here and in the return value, so callers must
    // pass in an empty one.
    if (problem.isEmpty() && WebPDemuxGetFrame (demuxer, 1, &frame))
    {
        shortestMs = (double) defaultFrameMs;

        do
        {
            const auto ms = webp_animation::shownMs (frame.duration);
            // Stores the running sum before adding the frame's own time: frames of 40, 0 and 70 ms
            // start at 0, 40 and 140, with a duration of 210.
            starts.push_back (durationMs);
            durationMs += ms;
            // The first frame replaces the default, which would otherwise cap the result at 100 ms
            // even when each frame lasts longer.
            shortestMs = starts.size() == 1 ? ms : std::min (shortestMs, ms);
        } while (WebPDemuxNextFrame (&frame));

        WebPDemuxReleaseIterator (&frame);
    }

    WebPDemuxDelete (demuxer);

    if (problem.isEmpty() && durationMs > maxDurationMs)
        problem = "The animation lasts longer than a day";

    return problem.isEmpty();
}

double WebpAnimation::getStartMs (int frame) const noexcept
{
    return frame >= 0 && frame < getNumFrames() ? starts[(size_t) frame] : 0.0;
}

double WebpAnimation::getEndMs (int frame) const noexcept
{
    // The last frame has no successor, so it ends at the total duration; an index out of range
    // gives the duration as well.
    return frame >= 0 && frame + 1 < getNumFrames() ? starts[(size_t) frame + 1] : durationMs;
}

int WebpAnimation::frameAt (double ms) const noexcept
{
    // The last frame that starts at or before the time.
    const auto after = std::upper_bound (starts.begin(), starts.end(), ms);
    // With starts at 0, 40 and 140, a time of 40 finds 140 as the first later start and gives
    // frame 1. A time before 0 finds the first entry and gives frame 0.
    return after == starts.begin() ? 0 : (int) (after - starts.begin()) - 1;
}

const std::uint8_t* WebpAnimation::decodeUpTo (int frame)
{
    // Frames before the damaged one remain available, since each picture builds only on those
    // before it.
    if (frame < 0 || frame >= getNumFrames() || (firstDamagedFrame >= 0 && frame >= firstDamagedFrame))
        return nullptr;

    if (decoder == nullptr)
    {
        WebPAnimDecoderOptions options;

        if (! WebPAnimDecoderOptionsInit (&options))
            return nullptr;

        options.color_mode = MODE_BGRA;
        options.use_threads = 0;
        const WebPData whole { static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize() };
        decoder = WebPAnimDecoderNew (&whole, &options);

        if (decoder == nullptr)
            return nullptr;
    }

    // The decoder only moves forward. Holding frame 5, a request for 3 resets and decodes 0 to 3,
    // one for 8 decodes just 6 to 8, and one for 5 skips the loop and returns the same canvas.
    if (frame < decodedFrame || decodedFrame < 0)
    {
        WebPAnimDecoderReset (decoder);
        decodedFrame = -1;
    }

    while (decodedFrame < frame)
    {
        std::uint8_t* picture = nullptr;
        int timestamp = 0;

        // After a failure the decoder stays on the frame it could not decode: only a reset moves it.
        if (! WebPAnimDecoderGetNext (decoder, &picture, &timestamp) || picture == nullptr)
        {
            // decodedFrame still names the last good picture, so the next index is the one that
            // failed. Setting it to -1 afterwards forces the reset on the next call and makes
            // getCanvas return null.
            firstDamagedFrame = decodedFrame + 1;
            decodedFrame = -1;
            return nullptr;
        }

        // The picture belongs to the decoder and is overwritten by later decoding, so a caller who
        // needs it longer must copy it.
        canvas = picture;
        ++decodedFrame;
    }

    return canvas;
}

} // namespace media
