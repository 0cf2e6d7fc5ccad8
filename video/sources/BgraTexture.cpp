/*
 * Holds at most one dynamic Ogre texture: create makes it, upload overwrites all of it, and remove
 * or the destructor gives it up. The Ogre types stay inside Held, so the header needs none of
 * Ogre's.
 */
#include "video/sources/BgraTexture.h"

#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreTextureManager.h>

namespace video
{

struct BgraTexture::Held
{
    Ogre::TexturePtr texture;
    int width = 0, height = 0;
};

BgraTexture::BgraTexture() : held (std::make_unique<Held>()) {}

BgraTexture::~BgraTexture()
{
    remove();
}

bool BgraTexture::create (const std::string& name, int width, int height)
{
    // Runs before the size check, so a refused size leaves no texture held rather than the old
    // one.
    remove();
    if (width <= 0 || height <= 0)
        return false;
    try
    {
        held->texture = Ogre::TextureManager::getSingleton().createManual (
            name, "General", Ogre::TEX_TYPE_2D, (Ogre::uint) width, (Ogre::uint) height, 1, 0, Ogre::PF_A8R8G8B8,
            Ogre::TU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
    }
    catch (const Ogre::Exception&)
    {
        // A size the graphics card cannot hold, or a name in use: the source shows nothing.
        held->texture.reset();
    }
    held->width = width;
    held->height = height;
    return exists();
}

void BgraTexture::upload (const std::uint8_t* pixels)
{
    if (! exists() || pixels == nullptr)
        return;
    // The PixelBox takes the rows as consecutive, without padding, so the caller must supply width
    // × height × 4 bytes: 32 for a 4 × 2 texture.
    const Ogre::Box whole (0, 0, (Ogre::uint32) held->width, (Ogre::uint32) held->height);
    held->texture->getBuffer (0, 0)->blitFromMemory (
        Ogre::PixelBox (whole, Ogre::PF_A8R8G8B8, const_cast<std::uint8_t*> (pixels)));
}

void BgraTexture::remove()
{
    if (! exists())
        return;
    VideoTextureManager::getInstance().removeTexture (held->texture->getName());
    held->texture.reset();
}

bool BgraTexture::exists() const noexcept
{
    return held->texture != nullptr;
}

} // namespace video
