#pragma once

#include "video/media/VideoDriverBase.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreTexture.h>

#include <array>

namespace video
{

/** A video driver that uploads by blitting through Ogre. Render thread only.

    Includes Ogre's headers: only render-side .cpp files include it. */
class VideoDriver : public VideoDriverBase
{
public:
    VideoDriver();
    ~VideoDriver() override;

    void createTexture (const std::string& name, int width, int height) override;
    void upload (const void* data, std::size_t size) override;
    void fill (int red, int green, int blue, int alpha) override;
    int getPixelFormat() const override;
    int getBytesPerPixel() const override { return bytesPerPixel; }

    const std::string& getTextureName() const noexcept { return textureName; }
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

    /** Drivers alive in the process (diagnostics). */
    static int getLiveCount() noexcept;

protected:
    /** Ogre usage flags of the texture a driver makes. */
    virtual int textureUsage() const;
    /** The texture's level 0, fetched anew for each write. */
    Ogre::HardwarePixelBufferSharedPtr fetchPixelBuffer();
    void forgetFill() noexcept { fillValid = false; }
    std::size_t frameBytes() const noexcept { return (std::size_t) width * (std::size_t) height * (std::size_t) bytesPerPixel; }

    std::string textureName;
    int width = 0;
    int height = 0;
    int pixelFormat = Ogre::PF_A8R8G8B8;
    int bytesPerPixel = 4;
    Ogre::TexturePtr texture;
    Ogre::HardwarePixelBufferSharedPtr pixelBuffer;

private:
    void removeTexture();
    /** One row of the texture in the colour. */
    void writeFill (void* pixels, const std::array<int, 4>& colour) const;

    bool fillValid = false;
    std::array<int, 4> fillColour {};
};

} // namespace video
