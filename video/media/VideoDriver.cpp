/*
 * Keeps one manual Ogre texture and writes into it, either by blitting a video frame or by filling
 * it with one colour. createTexture comes first: it sets the size and pixel format from which
 * upload and fill work out their byte counts, and without a texture both return before touching
 * Ogre. The two share the memory of the last fill, which upload clears, so a repeated colour is
 * skipped only when no frame came in between.
 */
#include "video/media/VideoDriver.h"

#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreTextureManager.h>

extern "C"
{
#include <libavutil/pixfmt.h>
}

#include <atomic>
#include <cstring>

namespace video
{

namespace video_driver
{
std::atomic<int> liveCount { 0 };

bool isFillable (int format)
{
    return format == Ogre::PF_R8G8B8 || format == Ogre::PF_B8G8R8 || format == Ogre::PF_X8R8G8B8
           || format == Ogre::PF_A8R8G8B8;
}
} // namespace video_driver

VideoDriver::VideoDriver()
{
    // A derived driver runs this constructor too, so a VideoDriverFast counts here as well as in
    // its own counter.
    video_driver::liveCount.fetch_add (1);
}

VideoDriver::~VideoDriver()
{
    removeTexture();
    pixelBuffer.reset();
    video_driver::liveCount.fetch_sub (1);
}

int VideoDriver::getLiveCount() noexcept
{
    return video_driver::liveCount.load();
}

int VideoDriver::getPixelFormat() const
{
    // Blue comes first in memory, which on a little-endian machine is the layout of a PF_A8R8G8B8
    // word, the format createTexture asks for.
    return AV_PIX_FMT_BGRA;
}

int VideoDriver::textureUsage() const
{
    return Ogre::TU_STATIC_WRITE_ONLY | Ogre::TU_AUTOMIPMAP;
}

void VideoDriver::removeTexture()
{
    if (texture)
    {
        VideoTextureManager::getInstance().removeTexture (texture->getName());
        texture.reset();
    }
}

void VideoDriver::createTexture (const std::string& name, int newWidth, int newHeight)
{
    textureName = name;
    width = newWidth;
    height = newHeight;
    pixelFormat = Ogre::PF_A8R8G8B8;
    // Removal goes by the old texture's own name, so it does not matter that textureName already
    // holds the new one.
    removeTexture();
    pixelBuffer.reset();

    texture = Ogre::TextureManager::getSingleton().createManual (
        name, "General", Ogre::TEX_TYPE_2D, (Ogre::uint) width, (Ogre::uint) height, 1, 0,
        (Ogre::PixelFormat) pixelFormat, textureUsage(), nullptr, false, 0);
    // Ogre may choose another format than the one requested, so the format and the bytes per pixel
    // are read back from the texture.
    pixelFormat = texture->getFormat();
    bytesPerPixel = (int) Ogre::PixelUtil::getNumElemBytes ((Ogre::PixelFormat) pixelFormat);
    // Without this, a black fill remembered from the previous texture would make the next line
    // return early and leave the new pixels undefined.
    fillValid = false;
    fill (0, 0, 0, 255);
}

Ogre::HardwarePixelBufferSharedPtr VideoDriver::fetchPixelBuffer()
{
    pixelBuffer = texture ? texture->getBuffer (0, 0) : Ogre::HardwarePixelBufferSharedPtr();
    return pixelBuffer;
}

void VideoDriver::upload (const void* data, std::size_t size)
{
    fillValid = false;
    if (! texture || width <= 0 || height <= 0)
        return;
    auto buffer = fetchPixelBuffer();
    const Ogre::Box whole (0, 0, (Ogre::uint32) width, (Ogre::uint32) height);
    // At 1280 × 720 and 4 bytes a pixel a frame needs 3,686,400 bytes; anything beyond that is not
    // read.
    if (data != nullptr && size >= frameBytes())
    {
        buffer->blitFromMemory (Ogre::PixelBox (whole, (Ogre::PixelFormat) pixelFormat, const_cast<void*> (data)));
        return;
    }
    // No frame (or a short one): one opaque black pixel, stretched over the whole texture.
    std::uint32_t black = 0xff000000u;
    buffer->blitFromMemory (Ogre::PixelBox (1, 1, 1, Ogre::PF_A8R8G8B8, &black));
}

void VideoDriver::fill (int red, int green, int blue, int alpha)
{
    const std::array<int, 4> colour { red, green, blue, alpha };
    if (fillValid && colour == fillColour)
        return;
    fillColour = colour;
    fillValid = true;
    if (! texture || ! video_driver::isFillable (texture->getFormat()))
        return;

    auto buffer = fetchPixelBuffer();
    // Discarding gives up the old contents, so every row has to be written before the unlock.
    const auto& box = buffer->lock (Ogre::Box (0, 0, (Ogre::uint32) width, (Ogre::uint32) height),
                                    Ogre::HardwareBuffer::HBL_DISCARD);
    // rowPitch counts pixels, not bytes: a width of 100 with a pitch of 128 puts rows 512 bytes
    // apart, of which 400 are written.
    const auto pitchBytes = box.rowPitch * (std::size_t) bytesPerPixel;
    for (int row = 0; row < height; ++row)
        writeFill (static_cast<std::uint8_t*> (box.data) + (std::size_t) row * pitchBytes, colour);
    buffer->unlock();
}

void VideoDriver::writeFill (void* pixels, const std::array<int, 4>& colour) const
{
    const auto count = (std::size_t) width;
    const auto [red, green, blue, alpha] = colour;
    const auto format = texture->getFormat();
    if (format == Ogre::PF_A8R8G8B8 || format == Ogre::PF_X8R8G8B8)
    {
        // Opaque red (255, 0, 0, 255) becomes 0xffff0000; the masks keep a value above 255 from
        // spilling into its neighbour.
        const auto word = (std::uint32_t) ((alpha & 0xff) << 24 | (red & 0xff) << 16 | (green & 0xff) << 8 | (blue & 0xff));
        auto* words = static_cast<std::uint32_t*> (pixels);
        std::fill (words, words + count, word);
        return;
    }
    auto* bytes = static_cast<std::uint8_t*> (pixels);
    if (red == 0 && green == 0 && blue == 0)
    {
        std::memset (bytes, 0, count * 3);
        return;
    }
    const bool bgr = format == Ogre::PF_R8G8B8; // Ogre's R8G8B8 keeps blue in its first byte
    for (std::size_t i = 0; i < count; ++i, bytes += 3)
    {
        bytes[0] = (std::uint8_t) (bgr ? blue : red);
        bytes[1] = (std::uint8_t) green;
        bytes[2] = (std::uint8_t) (bgr ? red : blue);
    }
}

} // namespace video
