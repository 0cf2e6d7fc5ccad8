#pragma once

#include <string>

namespace video
{

/** base + "_randomseed_" + decimal digits: a name no texture of Ogre's texture manager has now.
    Render thread (it asks Ogre). */
std::string makeUniqueTextureName (const std::string& base);

} // namespace video
