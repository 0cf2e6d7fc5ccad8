/*
 * Gives plane tests a small Ogre scene to draw in, and helpers to fill a texture and read a pixel
 * back. Ogre's root must exist before a stage is made. The texture names are fixed, so two stages
 * cannot exist at the same time; planes built on a stage have to go before it does.
 */
#pragma once

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreTextureManager.h>

#include <array>
#include <string>
#include <vector>

namespace video_test
{

/** A 16:9 render target with a camera and the plane's two viewports, and a 4:3 picture. */
struct PlaneStage
{
    PlaneStage()
    {
        auto& textures = Ogre::TextureManager::getSingleton();
        scene = Ogre::Root::getSingleton().createSceneManager();
        camera = scene->createCamera ("plane test camera");
        target = textures.createManual ("plane test target", "General", Ogre::TEX_TYPE_2D, 192, 108, 0, Ogre::PF_BYTE_RGBA,
                                        Ogre::TU_RENDERTARGET);
        auto* renderTarget = target->getBuffer()->getRenderTarget();
        shown = renderTarget->addViewport (camera, 0);
        full = renderTarget->addViewport (camera, 1);
        picture = textures.createManual ("plane test picture", "General", Ogre::TEX_TYPE_2D, 40, 30, 0, Ogre::PF_BYTE_RGBA);
    }

    ~PlaneStage()
    {
        // Removing the textures frees their names for the next stage; the objects themselves last
        // until the final pointer to them is released. The camera belongs to the scene manager and
        // is destroyed with it.
        auto& textures = Ogre::TextureManager::getSingleton();
        textures.remove (picture);
        textures.remove (target);
        Ogre::Root::getSingleton().destroySceneManager (scene);
    }

    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::TexturePtr target, picture;
    Ogre::Viewport* shown = nullptr;
    Ogre::Viewport* full = nullptr;
};

/** A manual texture of one colour per row band: the top half's colour, then the bottom half's (RGBA bytes). */
inline Ogre::TexturePtr makeTwoBandTexture (const std::string& name, int width, int height, Ogre::uint32 top,
                                           Ogre::uint32 bottom)
{
    std::vector<Ogre::uint8> pixels ((size_t) width * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Integer halving gives the odd row to the bottom: of 5 rows, 0 and 1 are top and 2 to
            // 4 bottom.
            const auto colour = y < height / 2 ? top : bottom;
            // Red sits in the highest byte of the colour: 0xFF800040 is written as FF, 80, 00, 40.
            for (int c = 0; c < 4; ++c)
                pixels[(size_t) ((y * width + x) * 4 + c)] = (Ogre::uint8) (colour >> (24 - 8 * c));
        }
    auto texture = Ogre::TextureManager::getSingleton().createManual (name, "General", Ogre::TEX_TYPE_2D, (Ogre::uint) width,
                                                                      (Ogre::uint) height, 0, Ogre::PF_BYTE_RGBA);
    texture->getBuffer()->blitFromMemory (Ogre::PixelBox ((Ogre::uint32) width, (Ogre::uint32) height, 1,
                                                          Ogre::PF_BYTE_RGBA, pixels.data()));
    // The texture stays registered under its name until the caller removes it from the manager.
    return texture;
}

/** The RGBA bytes of a pixel of what the target last drew. */
inline std::array<int, 4> pixelOf (Ogre::RenderTarget& target, int x, int y)
{
    // Nothing is drawn here, so the target must have been updated before. The whole target is
    // copied for one pixel, and x and y must lie inside it: on a target 192 wide, pixel (2, 1)
    // starts at byte (192 + 2) * 4 = 776.
    std::vector<Ogre::uint8> pixels ((size_t) target.getWidth() * target.getHeight() * 4);
    const Ogre::PixelBox box (target.getWidth(), target.getHeight(), 1, Ogre::PF_BYTE_RGBA, pixels.data());
    target.copyContentsToMemory (box, box);
    const auto at = (size_t) ((y * (int) target.getWidth() + x) * 4);
    return { pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3] };
}

} // namespace video_test
