#pragma once

#include <OGRE/OgreMaterial.h>
#include <OGRE/OgreTexture.h>

#include <memory>
#include <string>
#include <vector>

namespace Ogre
{
class Rectangle2D;
class RenderTarget;
class SceneManager;
} // namespace Ogre

namespace video
{

/** Draws programs once each, with a copy of a plane's material, into a small picture of its own
    that nobody sees. The driver compiles and links a program, and a software renderer translates
    it into machine code, the first time it draws with it: a fifth of a second and more for a mix,
    which a pass that picked the program would spend before its picture. A program drawn here
    with the same textures and states costs that pass nothing. Render thread only. */
class MixerVariantWarmUp
{
public:
    /** The programs in the order they are to be drawn; name keeps the Ogre objects apart. */
    MixerVariantWarmUp (const std::string& name, std::vector<std::string> programNames);
    ~MixerVariantWarmUp();

    /** Draws the next program with the material's textures and states; false once every program
        was drawn. A program that does not exist or compile is passed over. */
    bool drawNext (const Ogre::Material& material);

private:
    const std::string name;
    const std::vector<std::string> programs;
    size_t next = 0;
    Ogre::SceneManager* scene = nullptr;
    std::unique_ptr<Ogre::Rectangle2D> quad;
    Ogre::TexturePtr texture;
    Ogre::RenderTarget* target = nullptr;
    Ogre::MaterialPtr copy;
};

} // namespace video
