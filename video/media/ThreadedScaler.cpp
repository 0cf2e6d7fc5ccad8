#include "video/media/ThreadedScaler.h"

#include <algorithm>

extern "C"
{
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace video
{

namespace threaded_scaler
{
// Smaller pictures stay on one thread: handing half of one to another thread costs more than
// converting it (80 × 48: 2 µs on one thread, 36 µs on two).
constexpr long smallestSlicedPicture = 640 * 360;
constexpr int frameAlignment = 32; // what av_frame_get_buffer gives each row

void leaveWithItsOwner (void*, std::uint8_t*) {}
} // namespace threaded_scaler

ThreadedScaler::ThreadedScaler (int threadCount) : threads (threadCount), lent (av_frame_alloc()), padded (av_frame_alloc()) {}

ThreadedScaler::~ThreadedScaler()
{
    sws_freeContext (context);
    av_frame_free (&lent);
    av_frame_free (&padded);
}

bool ThreadedScaler::prepare (const Geometry& from, const Geometry& to, int newFlags)
{
    if (context != nullptr && from == source && to == destination && newFlags == flags)
        return true;
    sws_freeContext (context);
    context = sws_alloc_context();
    av_frame_unref (padded);
    source = from;
    destination = to;
    flags = newFlags;
    if (context == nullptr || lent == nullptr || padded == nullptr)
        return false;
    av_opt_set_int (context, "srcw", from.width, 0);
    av_opt_set_int (context, "srch", from.height, 0);
    av_opt_set_int (context, "src_format", from.format, 0);
    av_opt_set_int (context, "dstw", to.width, 0);
    av_opt_set_int (context, "dsth", to.height, 0);
    av_opt_set_int (context, "dst_format", to.format, 0);
    av_opt_set_int (context, "sws_flags", flags, 0);
    const bool sliced = (long) to.width * to.height >= threaded_scaler::smallestSlicedPicture;
    av_opt_set_int (context, "threads", sliced ? threads : 1, 0);
    if (sws_init_context (context, nullptr, nullptr) >= 0)
        return true;
    sws_freeContext (context);
    context = nullptr;
    return false;
}

bool ThreadedScaler::lend (AVFrame& frame, const Geometry& geometry, const std::uint8_t* block, std::size_t size)
{
    frame.format = geometry.format;
    frame.width = geometry.width;
    frame.height = geometry.height;
    frame.buf[0] = av_buffer_create (const_cast<std::uint8_t*> (block), size, threaded_scaler::leaveWithItsOwner, nullptr, 0);
    return frame.buf[0] != nullptr;
}

bool ThreadedScaler::convert (const AVFrame& picture, std::uint8_t* block, std::size_t size)
{
    const auto format = (AVPixelFormat) destination.format;
    const auto needed = av_image_get_buffer_size (format, destination.width, destination.height, 1);
    if (context == nullptr || block == nullptr || needed <= 0 || (std::size_t) needed > size
        || ! (Geometry { picture.width, picture.height, picture.format } == source))
        return false;
    // The scaled writers store whole groups of pixels past a row's end (in all but a picture's
    // last two rows): rows without room for them would spoil the first row of another thread's
    // slice. Rows whose lengths are multiples of FFmpeg's own frame alignment are written in
    // place; others into a frame of FFmpeg's own rows, then copied.
    int packed[4] {};
    av_image_fill_linesizes (packed, format, destination.width);
    if (std::all_of (packed, packed + 4, [] (int rowBytes) { return rowBytes % threaded_scaler::frameAlignment == 0; }))
    {
        if (! lend (*lent, destination, block, size))
            return false;
        av_image_fill_arrays (lent->data, lent->linesize, block, format, destination.width, destination.height, 1);
        const bool converted = sws_scale_frame (context, lent, &picture) >= 0;
        av_frame_unref (lent);
        return converted;
    }
    if (padded->buf[0] == nullptr)
    {
        padded->format = destination.format;
        padded->width = destination.width;
        padded->height = destination.height;
        if (av_frame_get_buffer (padded, threaded_scaler::frameAlignment) < 0)
            return false;
    }
    return sws_scale_frame (context, padded, &picture) >= 0
           && av_image_copy_to_buffer (block, needed, padded->data, padded->linesize, format, destination.width,
                                       destination.height, 1)
                  == needed;
}

bool ThreadedScaler::convert (const std::uint8_t* pixels, int rowBytes, std::size_t size, AVFrame& picture)
{
    if (context == nullptr || pixels == nullptr || rowBytes <= 0 || (std::size_t) rowBytes * (std::size_t) source.height > size
        || ! lend (*lent, source, pixels, size))
        return false;
    lent->data[0] = const_cast<std::uint8_t*> (pixels);
    lent->linesize[0] = rowBytes;
    const bool converted = sws_scale_frame (context, &picture, lent) >= 0;
    av_frame_unref (lent);
    return converted;
}

} // namespace video
