#include "video/media/ThreadedScaler.h"

#include <gtest/gtest.h>

extern "C"
{
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace video_test
{
namespace threaded_scaler_test
{

struct FrameDeleter
{
    void operator() (AVFrame* frame) const { av_frame_free (&frame); }
};

/** A white picture (Y 235, neutral chroma) as the decoder hands it over. */
std::unique_ptr<AVFrame, FrameDeleter> makeWhitePicture (int width, int height)
{
    std::unique_ptr<AVFrame, FrameDeleter> frame (av_frame_alloc());
    frame->width = width;
    frame->height = height;
    frame->format = AV_PIX_FMT_YUV420P;
    if (av_frame_get_buffer (frame.get(), 32) < 0)
        return nullptr;
    const int chromaHeight = (height + 1) / 2;
    std::memset (frame->data[0], 235, (size_t) frame->linesize[0] * (size_t) height);
    std::memset (frame->data[1], 128, (size_t) frame->linesize[1] * (size_t) chromaHeight);
    std::memset (frame->data[2], 128, (size_t) frame->linesize[2] * (size_t) chromaHeight);
    return frame;
}

// The scaler writes into a frame cache's block through libswscale, which the address sanitizer
// does not see: a write past the block would spoil the next block or the allocator's own headers
// unnoticed. Sliced (two threads, from 640 × 360 up) or not, in place (rows of whole 32-byte
// groups) or through FFmpeg's padded rows, and with picture sizes that change between frames as a
// reloaded pad's would, every byte around the block stays as it was.
TEST (ThreadedScaler, ConvertsIntoTheBlockAloneWhateverTheSizeAndSlicing)
{
    struct Case
    {
        int width, height, threads;
    };
    const Case cases[] = { { 640, 360, 2 }, { 1280, 720, 2 }, { 1920, 1080, 2 }, { 642, 362, 2 },
                           { 638, 359, 2 }, { 1280, 720, 1 }, { 320, 180, 2 },  { 640, 360, 2 } };
    constexpr std::size_t guardBytes = 1 << 20;
    constexpr unsigned char untouched = 0x5a;

    video::ThreadedScaler scaler (2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height << ", " << c.threads << " thread(s)");
        video::ThreadedScaler single (1);
        auto& used = c.threads == 1 ? single : scaler;
        const auto picture = makeWhitePicture (c.width, c.height);
        ASSERT_NE (picture, nullptr);
        ASSERT_TRUE (used.prepare ({ c.width, c.height, AV_PIX_FMT_YUV420P }, { c.width, c.height, AV_PIX_FMT_BGRA }, 1));

        const auto blockBytes = (std::size_t) av_image_get_buffer_size (AV_PIX_FMT_BGRA, c.width, c.height, 1);
        std::vector<unsigned char> memory (guardBytes + blockBytes + guardBytes, untouched);
        auto* block = memory.data() + guardBytes;
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_TRUE (used.convert (*picture, block, blockBytes));

        const auto changed = [] (unsigned char byte) { return byte != untouched; };
        const auto blockEnd = block + blockBytes;
        EXPECT_EQ (std::find_if (memory.data(), block, changed), block) << "a byte before the block was written";
        const auto past = std::find_if (blockEnd, memory.data() + memory.size(), changed);
        EXPECT_EQ (past, memory.data() + memory.size()) << "the byte " << (past - blockEnd) << " past the block was written";
        // The whole block was written: its first and last pixels are white (within rounding) and opaque.
        for (const auto* pixel : { block, block + blockBytes - 4 })
        {
            EXPECT_GE (*std::min_element (pixel, pixel + 3), 0xf0);
            EXPECT_EQ (pixel[3], 0xff);
        }
    }
}

} // namespace threaded_scaler_test
} // namespace video_test
