/*
 * Runs a picture through an FX shader in two draws of one private scene, which holds a single quad
 * and a camera. The first draw puts the picture's material on the quad and fills the FX pass's
 * texture; the second puts the pass's material on the same quad and fills the output. Both
 * textures follow the size of the named picture, which is looked up again at each render. Targets
 * are updated by hand, so nothing is drawn unless render is called, and a remade output raises
 * textureChanged until it is taken.
 */
#include "video/sources/SlotFx.h"

#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneManagerEnumerator.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/OgreViewport.h>

namespace video
{

namespace slot_fx
{
constexpr const char* group = "General";

Ogre::TexturePtr textureNamed (const std::string& name)
{
    return name.empty() ? Ogre::TexturePtr() : Ogre::TextureManager::getSingleton().getByName (name, group);
}

Ogre::FilterOptions filterOf (int filtering)
{
    // The index is the source's filtering number: 0 is point, 1 and 2 are linear, 3 is
    // anisotropic. Numbers outside 0 to 3 fall back to linear.
    const Ogre::FilterOptions filters[] = { Ogre::FO_POINT, Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_ANISOTROPIC };
    return filtering >= 0 && filtering < 4 ? filters[filtering] : Ogre::FO_LINEAR;
}
} // namespace slot_fx

SlotFx::SlotFx (const std::string& fxName) : name (fxName), pass (fxName + "/fx")
{
    auto& root = Ogre::Root::getSingleton();
    sceneManager = root.createSceneManager (Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, name + "/scene");
    camera = sceneManager->createCamera (name + "/camera");
    auto* cameraNode = sceneManager->getRootSceneNode()->createChildSceneNode();
    cameraNode->attachObject (camera);
    cameraNode->setPosition (0.0f, 0.0f, 50.0f);
    camera->setNearClipDistance (5.0f);

    auto& materials = Ogre::MaterialManager::getSingleton();
    pictureMaterial = materials.create (name + "/picture", slot_fx::group);
    auto* picturePass = pictureMaterial->getTechnique (0)->getPass (0);
    picturePass->setLightingEnabled (false);
    picturePass->setDepthCheckEnabled (false);
    picturePass->setDepthWriteEnabled (false);
    // The pass is constructed before this body runs, and its material is found here under the
    // pass's own name.
    fxMaterial = materials.getByName (pass.getName(), slot_fx::group);

    quad = std::make_unique<Ogre::Rectangle2D> (true);
    // Rectangle2D corners are in screen space from -1 to 1, so the quad fills whichever viewport
    // is drawn, wherever the camera stands.
    quad->setCorners (-1.0f, 1.0f, 1.0f, -1.0f);
    // An infinite box keeps the scene manager from culling the quad.
    quad->setBoundingBox (Ogre::AxisAlignedBox::BOX_INFINITE);
    quad->setMaterial (pictureMaterial);
    sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject (quad.get());
}

SlotFx::~SlotFx()
{
    // The pass's texture and this one have viewports on the camera: they go before the scene does.
    pass.forgetUserShader();
    pass.destroyTexture (*this);
    destroyOutput();
    // The scene node holds a plain pointer to the quad, so the quad is detached before it is
    // freed, and both happen while the scene still exists.
    quad->detachFromParent();
    quad.reset();
    Ogre::Root::getSingleton().destroySceneManager (sceneManager);
    Ogre::MaterialManager::getSingleton().remove (pictureMaterial);
}

void SlotFx::setFile (const juce::File& newFile)
{
    file = newFile;
    pass.setUserShader (file);
}

void SlotFx::setPicture (const std::string& textureName, int filtering)
{
    auto* picturePass = pictureMaterial->getTechnique (0)->getPass (0);
    // The unit count matters on the first call: pictureName starts empty, so an empty name would
    // match although the pass has no texture unit yet.
    if (textureName == pictureName && picturePass->getNumTextureUnitStates() == 1)
        return;
    pictureName = textureName;
    picturePass->removeAllTextureUnitStates();
    auto* unit = picturePass->createTextureUnitState (textureName, 0);
    unit->setTextureAddressingMode (Ogre::TextureUnitState::TAM_CLAMP);
    unit->setTextureFiltering (slot_fx::filterOf (filtering), slot_fx::filterOf (filtering), Ogre::FO_NONE);
}

std::string SlotFx::getTextureName() const
{
    return output != nullptr ? output->getName() : std::string();
}

bool SlotFx::reloadChangedFile()
{
    return pass.reloadChangedUserShader();
}

void SlotFx::fitToPicture (const Ogre::Texture& picture)
{
    const int width = (int) picture.getWidth(), height = (int) picture.getHeight();
    // A picture of no size leaves the present textures as they are.
    if (width < 1 || height < 1)
        return;
    // Only a change of size gets past here, so in most frames neither texture is remade and the
    // mixer's binding stays good.
    if (output != nullptr && (int) output->getWidth() == width && (int) output->getHeight() == height)
        return;
    pass.resize (width, height, *camera, *this);
    pass.setActive (true, *this);
    // Drawn here, in order, rather than among the targets Ogre draws by itself.
    pass.getTarget()->setAutoUpdated (false);
    makeOutput (width, height);
}

void SlotFx::makeOutput (int width, int height)
{
    destroyOutput();
    output = Ogre::TextureManager::getSingleton().createManual (
        VideoTextureManager::makeUniqueName (name + "/output"), slot_fx::group, Ogre::TEX_TYPE_2D, (Ogre::uint) width,
        (Ogre::uint) height, 1, 0, Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
    auto* target = output->getBuffer()->getRenderTarget();
    target->setAutoUpdated (false);
    auto* viewport = target->addViewport (camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    // The target is cleared to black before each draw, so nothing of the last frame shows through
    // where the FX leaves transparency.
    viewport->setClearEveryFrame (true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    viewport->setBackgroundColour (Ogre::ColourValue::Black);
    viewport->setOverlaysEnabled (false);
    // The new output has a new unique name, so whoever bound the old name must be told to fetch it
    // again.
    textureChanged = true;
}

void SlotFx::destroyOutput()
{
    if (output == nullptr)
        return;
    output->getBuffer()->getRenderTarget()->removeAllViewports();
    // The name is copied first because the handle is dropped before the manager removes the
    // texture by name.
    const auto outputName = output->getName();
    output.reset();
    VideoTextureManager::getInstance().removeTexture (outputName);
}

void SlotFx::render()
{
    // A source that let its texture go leaves nothing to read until the slot binds another.
    const auto picture = slot_fx::textureNamed (pictureName);
    if (picture == nullptr)
        return;
    fitToPicture (*picture);
    // Nothing can be drawn while no picture with a size has come, as fitToPicture then made
    // neither texture.
    if (output == nullptr || pass.getTarget() == nullptr)
        return;
    // The order matters: the FX material reads what the first update drew, so swapping the two
    // would show the FX of the frame before.
    quad->setMaterial (pictureMaterial);
    pass.getTarget()->update (false);
    quad->setMaterial (fxMaterial);
    output->getBuffer()->getRenderTarget()->update (false);
}

} // namespace video
