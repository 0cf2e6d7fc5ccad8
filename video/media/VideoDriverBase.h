#pragma once

#include <cstddef>
#include <string>

namespace video
{

/** The texture one video source uploads its frames into. Render thread only: Ogre is touched
    by every operation. Deleting a driver through this interface removes its texture. */
class VideoDriverBase
{
public:
    virtual ~VideoDriverBase() = default;

    /** Replaces the texture by a new one of that size, filled with opaque black. */
    virtual void createTexture (const std::string& name, int width, int height) = 0;
    /** Copies one frame (at most size bytes) into the texture; null data makes it black. */
    virtual void upload (const void* data, std::size_t size) = 0;
    /** The whole texture in one colour (0..255 each); a repeat of the last fill costs nothing. */
    virtual void fill (int red, int green, int blue, int alpha) = 0;
    /** The FFmpeg pixel format the decoders are asked to deliver frames in. */
    virtual int getPixelFormat() const = 0;
    virtual int getBytesPerPixel() const = 0;
};

} // namespace video
