/*
 * Uploads frames by locking the texture's level 0 and copying straight into it, while VideoDriver
 * still creates, fills and removes the texture. Each upload fetches the buffer, copies in one
 * block or row by row depending on the pitch, unlocks, and then drops the base class's memory of
 * the last fill.
 */
#include "video/media/VideoDriverFast.h"

#include <atomic>
#include <cstring>

namespace video
{

namespace video_driver_fast
{
std::atomic<int> liveCount { 0 };
} // namespace video_driver_fast

VideoDriverFast::VideoDriverFast()
{
    video_driver_fast::liveCount.fetch_add (1);
}

VideoDriverFast::~VideoDriverFast()
{
    video_driver_fast::liveCount.fetch_sub (1);
}

int VideoDriverFast::getLiveCount() noexcept
{
    return video_driver_fast::liveCount.load();
}

int VideoDriverFast::textureUsage() const
{
    // The base class's createTexture calls this virtual method, so these flags replace its own,
    // including automatic mipmaps.
    return Ogre::TU_WRITE_ONLY;
}

void VideoDriverFast::upload (const void* data, std::size_t size)
{
    if (! texture || width <= 0 || height <= 0)
        return;
    auto buffer = fetchPixelBuffer();
    const auto& box = buffer->lock (Ogre::Box (0, 0, (Ogre::uint32) width, (Ogre::uint32) height),
                                    Ogre::HardwareBuffer::HBL_DISCARD);
    auto* target = static_cast<std::uint8_t*> (box.data);
    const auto rowBytes = (std::size_t) width * (std::size_t) bytesPerPixel;
    const auto pitchBytes = box.rowPitch * (std::size_t) bytesPerPixel;
    const auto* source = static_cast<const std::uint8_t*> (data);

    if (box.rowPitch == (std::size_t) width)
    {
        // The smaller of the two sizes keeps an oversized frame from running past the locked
        // pixels.
        if (source != nullptr)
            std::memcpy (target, source, std::min (size, frameBytes()));
        else
            std::memset (target, 0, frameBytes());
    }
    else
    {
        // Padded rows: only whole rows that the frame holds are copied, the rest are cleared.
        const auto rowsGiven = source != nullptr ? std::min ((std::size_t) height, size / rowBytes) : 0;
        // With rows of 400 bytes, a frame of 1000 bytes gives two copied rows; its last 200 bytes
        // are ignored.
        for (std::size_t row = 0; row < (std::size_t) height; ++row)
            if (row < rowsGiven)
                std::memcpy (target + row * pitchBytes, source + row * rowBytes, rowBytes);
            else
                std::memset (target + row * pitchBytes, 0, rowBytes);
    }
    buffer->unlock();
    forgetFill();
}

} // namespace video
