#include "video/media/UniqueTextureName.h"

#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreTextureManager.h>

#include <atomic>

namespace video
{

namespace unique_texture_name
{
// A serial number rather than rand(): a name is never handed out twice in a process, so a removal
// still queued for a texture that went away can never take a newer texture of the same name.
std::atomic<unsigned long long> serial { 0 };

std::string next (const std::string& base)
{
    return base + "_randomseed_" + std::to_string (serial.fetch_add (1) + 1);
}
} // namespace unique_texture_name

std::string makeUniqueTextureName (const std::string& base)
{
    auto& textures = Ogre::TextureManager::getSingleton();
    auto name = unique_texture_name::next (base);
    while (textures.resourceExists (name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME))
        name = unique_texture_name::next (base);
    return name;
}

} // namespace video
