#pragma once

#include <OGRE/OgreCommon.h>
#include <OGRE/OgreMaterial.h>
#include <OGRE/OgreTexture.h>

#include <memory>
#include <string>

namespace Ogre
{
class Rectangle2D;
class RenderTarget;
class SceneManager;
} // namespace Ogre

namespace video
{

/** Draws a program, with a copy of a plane's material, into a small picture of its own
    that nobody sees. The driver compiles and links a program, and a software renderer translates
    it into machine code, the first time it draws with it: a fifth of a second and more for a mix,
    which a pass that picked the program would spend before its picture. A program drawn here
    with the same textures and states costs that pass nothing. Render thread only. */
class MixerVariantWarmUp
{
public:
    /** name keeps the Ogre objects apart. */
    explicit MixerVariantWarmUp (const std::string& name);
    ~MixerVariantWarmUp();

    /** Draws the program, with the vertex program (empty: none), with the material's textures
        and states, its texture units addressed as the program reads them where it runs; false
        when the program does not exist or compile, and nothing was drawn. */
    bool draw (const std::string& program, const std::string& vertexProgram, Ogre::TextureAddressingMode addressing,
               const Ogre::Material& material);

private:
    const std::string name;
    Ogre::SceneManager* scene = nullptr;
    std::unique_ptr<Ogre::Rectangle2D> quad;
    Ogre::TexturePtr texture;
    Ogre::RenderTarget* target = nullptr;
    Ogre::MaterialPtr copy;
};

} // namespace video
