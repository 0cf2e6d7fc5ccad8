/*
 * Turns an animated image into timed pictures for an image cache, scaled down when it has more
 * lines than allowed. Opening reads the sizes and times and puts nextPicture at 0; decodeFrames
 * then walks that time forward, each round bringing the canvas to its frame, converting it and
 * publishing the result. Seeks just move nextPicture, the exact ones after decoding its frame as
 * well. The decoder has a single canvas, so a frame must be converted before the next is decoded.
 * freeAll expects serverLock to be held; uriLock guards the name alone, so getUri does not wait
 * for a decode.
 */
#include "video/media/SourceVideoServerWebp.h"

#include "base/vice/StoppableObject.h"
#include "base/vice/TextUtilities.h"
#include "ombra/media/WebpAnimation.h"
#include "video/media/SourceVideoClientImageCache.h"

extern "C"
{
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h> // SWS_FAST_BILINEAR
}

#include <cmath>

namespace video
{

namespace source_video_server_webp
{
// av_buffer_create takes a null callback to mean its default one, which would free the memory. The
// canvas belongs to the decoder, so this one leaves it alone when the frame drops its reference.
void leaveWithTheDecoder (void*, std::uint8_t*) {}

bool stopped (vice::StoppableObject* stop)
{
    return stop != nullptr && stop->shouldStop();
}
} // namespace source_video_server_webp

SourceVideoServerWebp::SourceVideoServerWebp (int outputFormat, int lines)
    : outputPixelFormat (outputFormat), maxLines (lines), canvasFrame (av_frame_alloc())
{
}

SourceVideoServerWebp::~SourceVideoServerWebp()
{
    cancelSeeks (-1); // a seek still running would use this object: wait for it, it stops at its next frame
    close();
    av_frame_free (&canvasFrame);
}

std::string SourceVideoServerWebp::getUri() const
{
    const juce::ScopedLock sl (uriLock);
    return uri;
}

bool SourceVideoServerWebp::open (const std::string& newUri)
{
    const juce::ScopedLock sl (serverLock);
    freeAll();
    if (openFile (newUri))
        return true;
    freeAll();
    return false;
}

bool SourceVideoServerWebp::openWithJob (const std::string& newUri)
{
    const auto opened = open (newUri);
    if (opened)
        startPendingSeek();
    return opened;
}

bool SourceVideoServerWebp::openFile (const std::string& newUri)
{
    const auto path = vice::textFromOutside (newUri.data(), newUri.size(), vice::InvalidUtf8::refuse);
    if (! path.has_value() || ! juce::File::isAbsolutePath (*path) || canvasFrame == nullptr)
        return false;
    const juce::File file (*path);
    juce::String problem; // the import said it to the performer
    animation = file.existsAsFile() ? media::WebpAnimation::open (file, problem) : nullptr;
    if (animation == nullptr)
        return false;

    const auto canvasWidth = animation->getWidth(), canvasHeight = animation->getHeight();
    const auto lines = std::min (canvasHeight, maxLines);
    // The picture is shrunk but not enlarged: a 3000 x 2000 canvas with a limit of 1200 lines
    // gives 1.5 * 1200 = 1800 columns. A very narrow canvas would round down to 0, hence the
    // minimum of 1.
    const auto columns = std::max (1, (int) std::floor ((double) canvasWidth / canvasHeight * lines));
    const auto size = av_image_get_buffer_size ((AVPixelFormat) outputPixelFormat, columns, lines, 1);
    if (size <= 0 || ! scaler.prepare ({ canvasWidth, canvasHeight, AV_PIX_FMT_BGRA }, { columns, lines, outputPixelFormat }, SWS_FAST_BILINEAR))
        return false;

    // The shortest frame sets the step for the whole file: 40 ms gives a rate of 25, and longer
    // frames are repeated on that step.
    period = animation->getShortestFrameMs();
    duration = animation->getDurationMs();
    frameRate = 1000.0 / period;
    width = columns;
    height = lines;
    aspectRatio = (double) canvasWidth / canvasHeight;
    pictureSize = size;
    sourcePixelFormat = AV_PIX_FMT_BGRA;
    nextPicture = 0.0;
    const juce::ScopedLock ul (uriLock);
    uri = newUri;
    return true;
}

void SourceVideoServerWebp::close()
{
    const juce::ScopedLock sl (serverLock);
    freeAll();
}

void SourceVideoServerWebp::freeAll()
{
    animation.reset();
    if (canvasFrame != nullptr)
        av_frame_unref (canvasFrame);
    period = 0.0;
    // A negative time ends decodeFrames at once; openFile sets it to 0 after its checks have
    // passed.
    nextPicture = -1.0;
    damageReported = false;
    duration = 0.0;
    frameRate = 25.0;
    width = height = 0.0;
    aspectRatio = 1.0;
    pictureSize = 0;
    sourcePixelFormat = -1;
    seekTarget = -1.0;
    lastPictureTime = -1.0;
    const juce::ScopedLock ul (uriLock);
    uri.clear();
}

// Repeats count from the frame's own start. With a period of 40 and a frame from 100 to 190, 100
// is followed by 140; 180 would be later than 190 - 20 = 170, so the next frame's start, 190,
// comes instead.
double SourceVideoServerWebp::pictureAfter (double time) const
{
    const auto frame = animation->frameAt (time);
    const auto start = animation->getStartMs (frame);
    const auto again = start + (std::round ((time - start) / period) + 1.0) * period;
    // Half a period before the next frame at least: the lists take pictures closer than a
    // quarter period for the same one.
    if (again <= animation->getEndMs (frame) - period / 2.0)
        return again;
    return frame + 1 < animation->getNumFrames() ? animation->getStartMs (frame + 1) : -1.0;
}

// Must agree with pictureAfter, or a seek would land on a time that is not delivered. In the same
// frame from 100 to 190, lastRepeat is floor (70 / 40) = 1, so both 150 and 185 give 140.
double SourceVideoServerWebp::pictureAt (double time) const
{
    const auto frame = animation->frameAt (time);
    const auto start = animation->getStartMs (frame);
    const auto lastRepeat = std::max (0.0, std::floor ((animation->getEndMs (frame) - period / 2.0 - start) / period));
    return start + juce::jlimit (0.0, lastRepeat, std::floor ((time - start) / period)) * period;
}

bool SourceVideoServerWebp::decodeTo (int frame, vice::StoppableObject* stop)
{
    const auto decoded = animation->getDecodedFrame();
    // Goes on from the decoded frame when it can, else starts over: with frame 5 on the canvas, 8
    // needs 6 to 8, but 3 needs 0 to 3. One frame a round lets a stop take effect between them.
    for (int next = decoded >= 0 && decoded <= frame ? decoded + 1 : 0; next <= frame; ++next)
    {
        if (source_video_server_webp::stopped (stop))
            return false;
        if (animation->decodeUpTo (next) == nullptr)
        {
            reportDamage();
            return false;
        }
    }
    return animation->getDecodedFrame() == frame;
}

void SourceVideoServerWebp::reportDamage()
{
    if (damageReported)
        return;
    damageReported = true;
    logDamage ("an animated WebP file");
}

bool SourceVideoServerWebp::convert (std::uint8_t* picture)
{
    // The decoder composes every frame in the one canvas it owns: the scaler reads it in place.
    av_frame_unref (canvasFrame);
    const auto rowBytes = animation->getWidth() * 4;
    const auto bytes = (size_t) rowBytes * (size_t) animation->getHeight();
    auto* canvas = const_cast<std::uint8_t*> (animation->getCanvas());
    // The frame borrows the canvas through a reference that owns nothing. The reference is dropped
    // again after scaling, before the decoder can change or release the canvas.
    canvasFrame->buf[0] = canvas != nullptr ? av_buffer_create (canvas, bytes, source_video_server_webp::leaveWithTheDecoder, nullptr, 0) : nullptr;
    if (canvasFrame->buf[0] == nullptr)
        return false;
    canvasFrame->format = AV_PIX_FMT_BGRA;
    canvasFrame->width = animation->getWidth();
    canvasFrame->height = animation->getHeight();
    canvasFrame->data[0] = canvas;
    canvasFrame->linesize[0] = rowBytes;
    const auto converted = scaler.convert (*canvasFrame, picture, (size_t) pictureSize.load());
    av_frame_unref (canvasFrame);
    return converted;
}

double SourceVideoServerWebp::decodeFrames (SourceVideoClientImageCache* cache, int count, int listIndex, vice::StoppableObject* stop)
{
    const juce::ScopedLock sl (serverLock);
    for (int counter = 0; animation != nullptr && nextPicture >= 0.0 && ! source_video_server_webp::stopped (stop);)
    {
        const auto time = nextPicture;
        const auto frame = animation->frameAt (time);
        if (! decodeTo (frame, stop))
        {
            // After a stop nextPicture stays, so a later call resumes with the same picture.
            if (! source_video_server_webp::stopped (stop))
                nextPicture = -1.0; // the pictures stop at the damage, as at the end
            return -1.0;
        }
        // Moved on before the conversion: a picture that fails to convert is not tried again by
        // the next call.
        nextPicture = pictureAfter (time);
        lastPictureTime = time;
        seekTarget = -1.0;
        // Without a cache one picture is decoded and its time returned, with nothing converted.
        if (cache == nullptr)
            return time;
        if (auto* image = cache->acquireImage (listIndex, time, frame, (std::uint32_t) pictureSize.load(), frameRate.load()))
        {
            if (! convert (static_cast<std::uint8_t*> (image->getBuffer())))
                return -1.0;
            cache->lockAll();
            image->publish();
            cache->unlockAll();
        }
        // A picture for which the cache gave no image counts too, and at least one is handled even
        // when count is 0.
        if (++counter >= count)
            return time;
    }
    return -1.0;
}

int SourceVideoServerWebp::seek (double time)
{
    const juce::ScopedLock sl (serverLock);
    seekTarget = -1.0;
    if (animation == nullptr)
        return -1;
    // Nothing is decoded here, and the time goes back to the start of its frame, not to a repeat
    // within it.
    nextPicture = animation->getStartMs (animation->frameAt (std::max (0.0, time)));
    return 0;
}

bool SourceVideoServerWebp::seekTo (double time, bool, vice::StoppableObject* stop)
{
    return seekToNear (time, 0.0, stop);
}

bool SourceVideoServerWebp::seekToNear (double time, double slack, vice::StoppableObject* stop)
{
    const juce::ScopedLock sl (serverLock);
    if (source_video_server_webp::stopped (stop) || animation == nullptr)
        return false;
    mark = -1.0;
    auto target = std::max (0.0, time);
    const auto end = duration.load();
    if (target >= end)
    {
        // The animation ends before the time: its last picture, when that is near enough.
        const auto last = pictureAt (std::nextafter (end, 0.0));
        // With a last picture at 960, an end of 1000 and a slack of 0.1, a time of 1010 passes, as
        // 50 < 101. A slack of 0 refuses each time at or past the end.
        if (! (slack > 0.0 && target - last < slack * target))
            return false;
        target = last;
    }
    const auto picture = pictureAt (target);
    // Decoded here, by the seek's own thread: the next decodeFrames delivers at once.
    if (! decodeTo (animation->frameAt (picture), stop))
        return false;
    nextPicture = picture;
    // The time asked for, not the picture's: getCurrentTime reports it until decodeFrames
    // delivers.
    seekTarget = target;
    return true;
}

void SourceVideoServerWebp::seekToAsync (double time, bool flag)
{
    seekTarget = -1.0;
    seeks.seekToAsync (time, flag, ! getUri().empty());
}

double SourceVideoServerWebp::getCurrentTime() const
{
    const auto target = seekTarget.load();
    return target >= 0.0 ? target : lastPictureTime.load();
}

} // namespace video
