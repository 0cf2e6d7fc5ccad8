// Any bytes as an animated WebP file a pad plays. The animation keeps its bounds whatever its
// header declares and says why when it cannot be played; its decoder server, over the same bytes
// in a file, delivers pictures in time order within the clip and seeks without reading past them.
#include "ombra/media/WebpAnimation.h"
#include "video/core/FrameCache.h"
#include "video/media/SourceVideoClientImageCache.h"
#include "video/media/SourceVideoServerWebp.h"

extern "C"
{
#include <libavutil/pixfmt.h>
}

#include <cstdint>
#include <unistd.h>

namespace webp_animation_fuzz
{

using media::WebpAnimation;

void checkAnimation (const std::uint8_t* data, std::size_t size)
{
    juce::String problem;
    const auto animation = WebpAnimation::open (juce::MemoryBlock (data, size), problem);
    if (animation == nullptr)
    {
        if (problem.isEmpty())
            __builtin_trap();
        return;
    }
    const auto frames = animation->getNumFrames();
    if ((juce::int64) animation->getWidth() * animation->getHeight() > WebpAnimation::maxCanvasPixels || frames < 1
        || frames > WebpAnimation::maxFrames || ! (animation->getDurationMs() <= WebpAnimation::maxDurationMs)
        || animation->getShortestFrameMs() <= WebpAnimation::shortestFrameMs)
        __builtin_trap();
    // In order, then back to the first, as a loop does; a few frames are enough to reach the damage.
    for (int frame = 0; frame < std::min (frames, 8); ++frame)
        if (animation->decodeUpTo (frame) == nullptr)
            break;
    animation->decodeUpTo (0);
}

void checkServer (const std::uint8_t* data, std::size_t size)
{
    // One file for the run, gone with it.
    static const struct TempFile
    {
        juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("fuzz-webp-" + juce::String ((int) getpid()) + ".webp");
        ~TempFile() { file.deleteFile(); }
    } temp;
    const auto& file = temp.file;
    if (! file.replaceWithData (data, size))
        return;
    video::SourceVideoServerWebp server (AV_PIX_FMT_BGRA, 64);
    if (! server.open (file.getFullPathName().toStdString()))
        return;
    const auto pictureSize = (std::uint64_t) server.getPictureSize();
    video::FrameCache frames (8 * pictureSize, pictureSize, video::FrameCache::Storage::heap);
    video::SourceVideoClientImageCache cache (&frames, nullptr);
    cache.init (0, frames.getTotalSize(), (std::uint32_t) pictureSize, true);
    cache.reset (-1);

    double previous = -1.0;
    for (int picture = 0; picture < 8; ++picture)
    {
        const auto time = server.decodeFrames (&cache, 1, 0, nullptr);
        if (time < 0.0)
            break;
        if (time <= previous || time >= server.getDuration())
            __builtin_trap();
        previous = time;
    }
    if (server.seekTo (server.getDuration() / 2.0, false, nullptr))
        server.decodeFrames (&cache, 1, 0, nullptr);
    server.seekToNear (server.getDuration() * 1.01, 0.05, nullptr);
}

} // namespace webp_animation_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    webp_animation_fuzz::checkAnimation (data, size);
    webp_animation_fuzz::checkServer (data, size);
    return 0;
}
