/*
 * Renders a given program once into an 8 by 8 target of its own, so that the driver's first-use
 * work happens here and not in a visible pass. The constructor builds a private scene with a
 * camera, a full-screen quad and a blank material. Each draw overwrites that material with the
 * caller's, puts the program in and updates the target by hand. The same scene, quad and target
 * serve one draw after another, and the destructor takes them down.
 */
#include "video/sources/MixerVariantWarmUp.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/OgreViewport.h>

namespace video
{

namespace mixer_variant_warm_up
{
constexpr const char* group = "General";
/** Small, as only the program matters; the format the plane's chain draws its mix into, which a
    software renderer's machine code depends on. */
constexpr Ogre::uint side = 8;
} // namespace mixer_variant_warm_up

MixerVariantWarmUp::MixerVariantWarmUp (const std::string& warmUpName) : name (warmUpName)
{
    using namespace mixer_variant_warm_up;
    scene = Ogre::Root::getSingleton().createSceneManager();
    auto* camera = scene->createCamera (name + " camera");
    scene->getRootSceneNode()->createChildSceneNode()->attachObject (camera);
    texture = Ogre::TextureManager::getSingleton().createManual (name, group, Ogre::TEX_TYPE_2D, side, side, 1, 0,
                                                                 Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
    target = texture->getBuffer()->getRenderTarget();
    target->setAutoUpdated (false); // drawn only when asked, never with the frames
    auto* viewport = target->addViewport (camera);
    viewport->setClearEveryFrame (true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    viewport->setOverlaysEnabled (false);
    copy = Ogre::MaterialManager::getSingleton().create (name, group);
    quad = std::make_unique<Ogre::Rectangle2D> (true, Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY);
    quad->setCorners (-1.0f, 1.0f, 1.0f, -1.0f);
    quad->setBoundingBox (Ogre::AxisAlignedBox::BOX_INFINITE);
    scene->getRootSceneNode()->attachObject (quad.get());
}

MixerVariantWarmUp::~MixerVariantWarmUp()
{
    // The node is parted from the quad before the quad is deleted, or it would keep a dangling
    // pointer.
    scene->getRootSceneNode()->detachObject (quad.get());
    quad.reset();
    Ogre::MaterialManager::getSingleton().remove (copy);
    copy.reset();
    // The viewport refers to a camera of this scene, so it goes before the scene manager that owns
    // the camera.
    target->removeAllViewports();
    Ogre::TextureManager::getSingleton().remove (texture);
    texture.reset();
    Ogre::Root::getSingleton().destroySceneManager (scene);
}

bool MixerVariantWarmUp::draw (const std::string& program, const std::string& vertexProgram,
                               Ogre::TextureAddressingMode addressing, const Ogre::Material& material)
{
    if (! Ogre::HighLevelGpuProgramManager::getSingleton().resourceExists (program, Ogre::RGN_AUTODETECT))
        return false;
    // This replaces the copy's techniques and passes, so the pass has to be looked up again after
    // it on each call. The caller's material is not changed by the steps below.
    material.copyDetailsTo (copy);
    auto* pass = copy->getTechnique (0)->getPass (0);
    // A software renderer's machine code depends on how each texture is addressed.
    for (unsigned short unit = 0; unit < pass->getNumTextureUnitStates(); ++unit)
        pass->getTextureUnitState (unit)->setTextureAddressingMode (addressing);
    pass->setVertexProgram (vertexProgram); // the driver links the two programs as one
    pass->setFragmentProgram (program, true);
    if (! pass->hasFragmentProgram() || ! pass->getFragmentProgram()->isSupported())
        return false;
    copy->load();
    quad->setMaterial (copy);
    // The target is not updated automatically, so this call is what makes the driver draw with the
    // program.
    target->update();
    return true;
}

} // namespace video
