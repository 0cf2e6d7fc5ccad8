#pragma once

#include "video/sources/Modifier.h"

#include <OGRE/OgreViewport.h>

namespace Ogre
{
class Rectangle2D;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace video
{

/** A modifier made visible: a full-viewport quad on its own scene node, drawn with the
    modifier's material and fitted to its source's aspect ratio by resizing its viewport. It
    keeps the shader's texture ratios and "resolution" up to date as its viewports change, and
    takes FX model 0 of the FX box. Render thread only (render side: this header brings in Ogre's). */
class Plane : public Modifier, public Ogre::Viewport::Listener
{
public:
    /** Any of sceneManager, viewport and fullViewport may be null (a plane drawn elsewhere through
        its material has none). The owner is kept for whoever made the plane. */
    Plane (const std::string& name, Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport,
           Ogre::Viewport* fullViewport, void* owner, bool showAtStart);
    ~Plane() override;

    /** Only FX index 0 is taken. */
    void applyFx (int fxIndex, FxModel* model, bool shaderChanged, bool parametersChanged, bool clockChanged,
                  bool audioChanged) override;
    void createInputTexture (Ogre::Camera* camera, int input, int width, int height, bool force) override;
    void setInputTexture (const std::string& textureName, int input, int filtering) override;
    float getTextureRatioX (int input) const override;
    float getTextureRatioY (int input) const override;

    /** A temporary material is shown without being remembered as the plane's own. */
    virtual void setMaterialName (const std::string& name, bool temporary);
    virtual void hide();
    virtual void show();
    virtual void createQuad();
    bool isShown() const;

    void viewportCameraChanged (Ogre::Viewport*) override {}
    /** Refreshes the ratios, and sends "resolution", when the aspect changed since the last call. */
    void viewportDimensionsChanged (Ogre::Viewport* changed) override;
    void viewportDestroyed (Ogre::Viewport*) override {}

    /** The output aspect when set; 1 without a viewport; 16/9 for a viewport of no size. */
    float getAspectRatio() const;
    /** The source width / height of the input's texture (input -1: input 0's); 1 when none. */
    float getTextureAspect (int input) const;
    float getViewportToSourceRatio (int input) const;
    void resetViewports();
    /** Centres the viewport at the size that fits (or fills) the source, by the ratio mode. */
    void updateViewportsForRatio();
    void setCorners (float left, float top, float right, float bottom);
    /** Applies FX model 0 again with the flags and clears the model's flags. */
    void reapplyFx (bool shader, bool parameters, bool clock, bool audio);
    std::string getPlaneName() const { return planeName; }
    /** The material last set on the quad that was not temporary. */
    std::string getQuadMaterialName() const { return materialName; }
    void* getOwner() const noexcept { return owner; }
    Ogre::Viewport* getViewport() const noexcept { return viewport; }

    static int getLiveCount() noexcept;

protected:
    FxModel* currentFx = nullptr;
    Ogre::Viewport* const viewport;
    Ogre::Viewport* const fullViewport;
    std::string materialName;

private:
    /** The texture of the input's unit (input -1: input 0's by name); null when none. */
    Ogre::TexturePtr inputTexture (int input) const;

    void* const owner;
    Ogre::SceneManager* const sceneManager;
    const bool showAtStart;
    Ogre::Rectangle2D* rectangle = nullptr;
    Ogre::SceneNode* sceneNode = nullptr;
    float corners[4] = { -1.0f, 1.0f, 1.0f, -1.0f };
    float lastAspect = -1.0f;
    const std::string planeName;
};

} // namespace video
