/*
 * Draws a textured rectangle in an Ogre scene with the material of its own name, and keeps the
 * picture's proportions in step with the viewport it is shown in. Proportions are handled in two
 * ways: the ratio methods give factors for texture coordinates, while updateViewportsForRatio
 * resizes the viewport itself. The plane listens to both viewports, so a change of their size
 * comes back through viewportDimensionsChanged, which has the ratios sent again if the aspect
 * moved. The viewports, the scene manager and the current FX model are held as plain pointers and
 * must stay alive while the plane uses them.
 */
#include "video/sources/Plane.h"

#include "video/sources/FxModel.h"

#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>

#include <atomic>

namespace video
{

namespace plane
{
std::atomic<int> liveCount { 0 };

constexpr float defaultAspect = 16.0f / 9.0f;
} // namespace plane

Plane::Plane (const std::string& name, Ogre::SceneManager* manager, Ogre::Viewport* shownIn, Ogre::Viewport* full,
              void* planeOwner, bool showFirst)
    : Modifier (name), viewport (shownIn), fullViewport (full), owner (planeOwner), sceneManager (manager),
      showAtStart (showFirst), planeName (name)
{
    // The listeners are added last, so a viewport can only call back once the quad exists. The
    // corners are in normalized screen coordinates, where -1 to 1 covers the whole viewport.
    plane::liveCount.fetch_add (1);
    Plane::createQuad();
    setCorners (-1.0f, 1.0f, 1.0f, -1.0f);
    for (auto* listened : { viewport, fullViewport })
        if (listened != nullptr)
            listened->addListener (this);
}

Plane::~Plane()
{
    // The viewports let go of the plane first, so none calls into it while it is being taken
    // apart. The rectangle is then detached before it is deleted, and the node goes last.
    plane::liveCount.fetch_sub (1);
    for (auto* listened : { viewport, fullViewport })
        if (listened != nullptr)
            listened->removeListener (this);
    hide();
    delete rectangle;
    if (sceneNode != nullptr)
        sceneManager->destroySceneNode (sceneNode);
}

int Plane::getLiveCount() noexcept
{
    return plane::liveCount.load();
}

void Plane::createQuad()
{
    // Only what is missing gets built, so a repeated call keeps the existing rectangle and node.
    // Without a scene manager there is no node, and show() and hide() then do nothing.
    if (rectangle == nullptr)
    {
        rectangle = new Ogre::Rectangle2D (true, Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY);
        rectangle->setBoundingBox (Ogre::AxisAlignedBox (Ogre::Vector3 (-100000.0f), Ogre::Vector3 (100000.0f)));
    }
    if (sceneNode == nullptr && sceneManager != nullptr)
        sceneNode = sceneManager->getRootSceneNode()->createChildSceneNode (planeName);
    if (showAtStart)
        show();
    setMaterialName (planeName, false);
}

void Plane::setMaterialName (const std::string& name, bool temporary)
{
    // A temporary material changes what is drawn but leaves materialName at the lasting one. If no
    // material has the name, the rectangle keeps the one it has.
    if (! temporary)
        materialName = name;
    const auto material = Ogre::MaterialManager::getSingleton().getByName (name, "General");
    if (rectangle != nullptr && material != nullptr)
        rectangle->setMaterial (material);
}

void Plane::show()
{
    if (sceneNode != nullptr && ! rectangle->isAttached())
        sceneNode->attachObject (rectangle);
}

void Plane::hide()
{
    if (sceneNode != nullptr && rectangle->isAttached())
        sceneNode->detachObject (rectangle);
}

bool Plane::isShown() const
{
    return rectangle != nullptr && rectangle->isAttached();
}

void Plane::setCorners (float left, float top, float right, float bottom)
{
    corners[0] = left;
    corners[1] = top;
    corners[2] = right;
    corners[3] = bottom;
    // The bounds stay the huge box: bounds of the corners themselves lie at depth 0, in front of
    // the camera's near plane, and the quad would be culled.
    if (rectangle != nullptr)
        rectangle->setCorners (left, top, right, bottom, false);
}

void Plane::applyFx (int fxIndex, FxModel* model, bool shaderChanged, bool parametersChanged, bool clockChanged,
                     bool audioChanged)
{
    // A plane carries a single FX, at index 0. A null model is stored too, and makes later
    // reapplyFx calls do nothing.
    if (fxIndex != 0)
        return;
    currentFx = model;
    reapplyFx (shaderChanged, parametersChanged, clockChanged, audioChanged);
}

void Plane::reapplyFx (bool shader, bool parameters, bool clock, bool audio)
{
    if (currentFx == nullptr)
        return;
    applyFxModel (currentFx, shader, parameters, clock, audio);
    // The model's change marks are cleared only after the push, which may still need them.
    currentFx->setAllChanged (false);
}

void Plane::setInputTexture (const std::string& textureName, int input, int filtering)
{
    // The texture is set first, so that the FX and the ratios pushed next meet the new input.
    Modifier::setInputTexture (textureName, input, filtering);
    reapplyFx (true, true, true, true);
    viewportDimensionsChanged (viewport);
    viewportDimensionsChanged (fullViewport);
}

void Plane::createInputTexture (Ogre::Camera* camera, int input, int width, int height, bool force)
{
    Modifier::createInputTexture (camera, input, width, height, force);
    viewportDimensionsChanged (viewport);
    viewportDimensionsChanged (fullViewport);
}

float Plane::getAspectRatio() const
{
    if (hasOutputAspect())
        return getOutputAspect();
    if (viewport == nullptr)
        return 1.0f;
    const int width = viewport->getActualWidth();
    const int height = viewport->getActualHeight();
    // A viewport with no width or height counts as 16:9, which avoids a zero aspect and a division
    // by zero.
    return width != 0 && height != 0 ? (float) width / (float) height : plane::defaultAspect;
}

Ogre::TexturePtr Plane::inputTexture (int input) const
{
    auto& textures = Ogre::TextureManager::getSingleton();
    // Input -1 finds the first input's texture by name in the texture manager; other inputs take
    // the pointer their texture unit holds, or null beyond the pass's units.
    if (input == -1)
    {
        const auto name = getInputTextureName (0);
        return name.empty() ? nullptr : textures.getByName (name, "General");
    }
    auto* pass = getPass();
    if (input < 0 || input >= (int) pass->getNumTextureUnitStates())
        return nullptr;
    return pass->getTextureUnitState ((unsigned short) input)->_getTexturePtr();
}

float Plane::getTextureAspect (int input) const
{
    const auto texture = inputTexture (input);
    if (texture == nullptr || texture->getSrcHeight() == 0)
        return 1.0f;
    return (float) texture->getSrcWidth() / (float) texture->getSrcHeight();
}

float Plane::getViewportToSourceRatio (int input) const
{
    const auto texture = inputTexture (input);
    if (texture == nullptr)
        return 1.0f;
    // A set source aspect replaces the texture's own, but only once a texture is there. A result
    // above 1 means that the viewport is wider than the source.
    const float source = hasSourceAspect() ? getSourceAspect() : getTextureAspect (input);
    return source != 0.0f ? getAspectRatio() / source : 1.0f;
}

float Plane::getTextureRatioX (int input) const
{
    const float t = getTextureAspect (input);
    const float v = getAspectRatio();
    // With a 16:9 viewport and a 4:3 texture, fit gives 16/9 / 4/3 = 1.33 across, hence bands left
    // and right; fill gives 1 here and leaves the cropping to the Y ratio.
    switch (getRatioMode (input))
    {
        case 0: return v > t ? v / t : 1.0f;
        case 1: return v > t ? 1.0f : v / t;
        default: return 1.0f;
    }
}

float Plane::getTextureRatioY (int input) const
{
    const float t = getTextureAspect (input);
    const float v = getAspectRatio();
    // The counterpart of the X ratio: for the same 16:9 and 4:3 pair, fit gives 1 and fill gives
    // 0.75, so three quarters of the picture's height show.
    switch (getRatioMode (input))
    {
        case 0: return v > t ? 1.0f : t / v;
        case 1: return v > t ? t / v : 1.0f;
        default: return 1.0f;
    }
}

void Plane::resetViewports()
{
    for (auto* reset : { viewport, fullViewport })
        if (reset != nullptr)
            reset->setDimensions (0.0f, 0.0f, 1.0f, 1.0f);
}

void Plane::updateViewportsForRatio()
{
    // The ratio is measured on the viewport as it stands, so one already narrowed has to go
    // through resetViewports first, unless an output aspect is set.
    const float r = getViewportToSourceRatio (-1);
    // Stretching wins over everything, then an output aspect forces fit, and only then does the
    // first input's own mode count.
    const int mode = isStretched() ? 2 : hasOutputAspect() ? 0 : getRatioMode (0);
    float width = 1.0f, height = 1.0f;
    if (mode == 0)
    {
        width = r > 1.0f ? 1.0f / r : 1.0f;
        height = r > 1.0f ? 1.0f : r;
    }
    else if (mode == 1)
    {
        width = r > 1.0f ? 1.0f : 1.0f / r;
        height = r > 1.0f ? r : 1.0f;
    }
    if (fullViewport != nullptr)
        fullViewport->setDimensions (0.0f, 0.0f, 1.0f, 1.0f);
    // The viewport is centred. For r = 1.33, fit gives width 0.75 starting at 0.125, while fill
    // gives height 1.33 starting at -0.167, so it overflows equally above and below.
    if (viewport != nullptr)
        viewport->setDimensions ((1.0f - width) / 2.0f, (1.0f - height) / 2.0f, width, height);
    // Needed even though resizing calls back: a new ratio mode can leave the aspect as it was, and
    // the callback then returns early.
    refreshTextureRatios();
}

void Plane::viewportDimensionsChanged (Ogre::Viewport* changed)
{
    // The aspect comes from the plane's output aspect or its main viewport, whichever viewport
    // reported the change; the argument only supplies the pixel size for "resolution".
    const float aspect = getAspectRatio();
    if (aspect == lastAspect)
        return;
    lastAspect = aspect;
    refreshTextureRatios();
    if (changed != nullptr)
        setParameter ("resolution", Ogre::Vector2 ((float) changed->getActualWidth(), (float) changed->getActualHeight()));
}

} // namespace video
