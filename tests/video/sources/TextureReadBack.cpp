/*
 * Copies the largest mip level of an Ogre texture into tightly packed memory.
 */
#include "TextureReadBack.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreTextureManager.h>

namespace video_test
{

std::vector<std::uint8_t> readTexture (const std::string& name)
{
    const auto texture = Ogre::TextureManager::getSingleton().getByName (name, "General");
    if (! texture)
        return {};
    const auto width = texture->getWidth(), height = texture->getHeight();
    std::vector<std::uint8_t> pixels ((size_t) width * height * 4);
    // The pixel format names a 32-bit value from its high byte down, so little-endian memory holds
    // blue first.
    texture->getBuffer (0, 0)->blitToMemory (Ogre::PixelBox (width, height, 1, Ogre::PF_A8R8G8B8, pixels.data()));
    return pixels;
}

} // namespace video_test
