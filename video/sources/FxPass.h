#pragma once

#include <OGRE/OgreMaterial.h>
#include <OGRE/OgreTexture.h>

#include <string>

namespace Ogre
{
class Camera;
class Pass;
class RenderTarget;
class RenderTargetListener;
} // namespace Ogre

namespace video
{

/** One link of a plane's FX chain: a render texture the plane's quad is drawn into, and a
    material whose fragment program (an FX shader) reads that texture. The material exists from
    construction; the texture once the chain has a size. Only an active pass is drawn, so idle
    passes cost nothing. Render thread only (render side: this header brings in Ogre's). */
class FxPass
{
public:
    /** The material and, later, the texture are both called name. */
    explicit FxPass (const std::string& name);
    ~FxPass();

    const std::string& getName() const noexcept { return name; }
    Ogre::Pass* getPass() const noexcept { return pass; }
    /** Null until the first resize. */
    Ogre::RenderTarget* getTarget() const noexcept { return target; }
    bool isActive() const;
    int getWidth() const;
    int getHeight() const;

    /** Recreates the texture at that size, drawn by the camera and listened to by the listener,
        keeping the pass's active state; nothing when the size is already that one. */
    void resize (int width, int height, Ogre::Camera& camera, Ogre::RenderTargetListener& listener);
    /** Without a texture, nothing. */
    void setActive (bool active, Ogre::RenderTargetListener& listener);
    void destroyTexture (Ogre::RenderTargetListener& listener);

    /** True when the program changed (or force): the old program's automatic constants are
        cleared, the parameters kept, and "fxStartTime" sent. */
    bool setShader (const std::string& programName, bool force);
    /** Dropped when the program does not declare it. */
    void setParameter (const std::string& parameterName, float value);
    /** 0 wrap, 1 mirror, 2 clamp, 3 border, for every texture unit; other modes change nothing. */
    void setAddressing (int mode);

private:
    void bindOwnTexture();

    const std::string name;
    Ogre::MaterialPtr material;
    Ogre::Pass* pass = nullptr;
    Ogre::TexturePtr texture;
    Ogre::RenderTarget* target = nullptr;
};

} // namespace video
