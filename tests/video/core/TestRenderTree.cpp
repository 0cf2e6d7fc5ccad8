/*
 * Builds a small Ogre scene on an off-screen target, runs test commands against it and records the
 * loads and settings it is given. createScene fills the Scene that the drawing commands work on,
 * so it must have succeeded before one of them arrives; shutDown takes the Scene away again.
 * handleMessage picks the work by the message's id: results go back through message.reply,
 * failures leave as exceptions. The recorded calls have a lock of their own and do not touch the
 * scene.
 */
#include "TestRenderTree.h"

#include "video/core/ControlMessage.h"
#include "video/sources/MixerPlane.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreViewport.h>

#include <stdexcept>

namespace video_test
{

// Kept out of the header so that users of the tree need no Ogre types for it. The quad is owned
// through a plain pointer, which shutDown deletes; the scene manager and viewport belong to Ogre.
struct TestRenderTree::Scene
{
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::TexturePtr target;
    Ogre::Viewport* viewport = nullptr;
    Ogre::Rectangle2D* quad = nullptr;
    std::vector<Ogre::TexturePtr> inputs;
    int shaders = 0;
};

// Defined here because destroying the unique_ptr needs the complete Scene, which the header only
// declares.
TestRenderTree::TestRenderTree() = default;
TestRenderTree::~TestRenderTree() = default;

bool TestRenderTree::createScene (Ogre::Root& root)
{
    // A sceneResult that returns false or throws ends the call before anything is made; one that
    // returns true goes on to build the real scene.
    if (sceneResult && ! sceneResult())
        return false;
    scene = std::make_unique<Scene>();
    scene->sceneManager = root.createSceneManager();
    auto* camera = scene->sceneManager->createCamera ("test camera");
    scene->target = Ogre::TextureManager::getSingleton().createManual (
        "test target", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D, 640, 360, 0,
        Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
    scene->viewport = scene->target->getBuffer()->getRenderTarget()->addViewport (camera);
    scene->viewport->setClearEveryFrame (true);
    scene->viewport->setBackgroundColour (Ogre::ColourValue::Black);
    scene->quad = new Ogre::Rectangle2D (true);
    // Corners in screen space, where -1 to 1 spans the target, so the quad covers all of it. The
    // infinite box keeps it from being culled, whatever the camera faces.
    scene->quad->setCorners (-1, 1, 1, -1);
    scene->quad->setBoundingBox (Ogre::AxisAlignedBox::BOX_INFINITE);
    // Hidden until showProgram gives it a material; before that the target shows the background
    // colour alone.
    scene->quad->setVisible (false);
    scene->sceneManager->getRootSceneNode()->attachObject (scene->quad);
    return true;
}

void TestRenderTree::shutDown()
{
    // Moving the scene out first leaves the member null, so a second shutDown, or one without a
    // scene, returns below. The texture pointers inside are released when the function ends.
    const auto gone = std::move (scene);
    if (gone == nullptr)
        return;
    Ogre::TextureManager::getSingleton().remove (gone->target);
    for (const auto& input : gone->inputs)
        Ogre::TextureManager::getSingleton().remove (input);
    delete gone->quad;
}

namespace test_render_tree
{
juce::var centrePixel (Ogre::RenderTarget& target)
{
    // Renders a new frame first, so the pixel shows the effect of the commands handled before.
    target.update();
    std::vector<Ogre::uint8> pixels ((size_t) target.getWidth() * target.getHeight() * 4);
    const Ogre::PixelBox box (target.getWidth(), target.getHeight(), 1, Ogre::PF_BYTE_RGBA, pixels.data());
    target.copyContentsToMemory (box, box);
    // At 640 by 360 this is row 180, column 320: (180 * 640 + 320) * 4 = byte 462080.
    const auto* centre = pixels.data() + ((target.getHeight() / 2) * target.getWidth() + target.getWidth() / 2) * 4;
    return juce::Array<juce::var> { centre[0], centre[1], centre[2], centre[3] };
}

bool compile (const juce::String& source, int serial)
{
    auto program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram (
        "test shader " + std::to_string (serial), Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, "glsl",
        Ogre::GPT_FRAGMENT_PROGRAM);
    program->setSource (source.toStdString());
    program->load();
    // A failed compile can be left as a mark on the program instead of being thrown by load, so it
    // is turned into an exception here. Hence false is never returned, and a failed shader gets no
    // reply from compileShader.
    if (program->hasCompileError() || ! program->isLoaded())
        OGRE_EXCEPT (Ogre::Exception::ERR_INVALID_STATE, "the shader did not compile", "compile");
    return true;
}

/** A 4 by 4 texture of one colour, given as [r, g, b, a] in 0..1. */
Ogre::TexturePtr solidTexture (const juce::var& colour)
{
    // Static, so the names stay unique over all trees in the process and not just within one.
    static int serial = 0;
    auto texture = Ogre::TextureManager::getSingleton().createManual (
        "test input " + std::to_string (++serial), Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME,
        Ogre::TEX_TYPE_2D, 4, 4, 0, Ogre::PF_BYTE_RGBA);
    std::vector<Ogre::uint8> pixels;
    // 16 texels of 4 bytes make 64 bytes; a channel of 0.2 becomes 51.
    for (int i = 0; i < 16; ++i)
        for (int channel = 0; channel < 4; ++channel)
            pixels.push_back ((Ogre::uint8) juce::roundToInt (255.0 * (double) colour[channel]));
    texture->getBuffer()->blitFromMemory (Ogre::PixelBox (4, 4, 1, Ogre::PF_BYTE_RGBA, pixels.data()));
    return texture;
}

/** Draws the program over the whole target, with the vertex program it runs with on the mixer,
    the colours as its texture units in order and the named float parameters set. */
void show (Ogre::Rectangle2D& quad, const Ogre::String& programName, const juce::var& inputs, const juce::var& parameters,
           std::vector<Ogre::TexturePtr>& keptInputs)
{
    static int serial = 0;
    auto material = Ogre::MaterialManager::getSingleton().create ("test material " + std::to_string (++serial), "Popular");
    auto* pass = material->getTechnique (0)->getPass (0);
    pass->setLightingEnabled (false);
    pass->setDepthCheckEnabled (false);
    pass->setVertexProgram (video::MixerPlane::vertexProgramFor (programName)); // the master mixes place their inputs
    pass->setFragmentProgram (programName);
    for (int i = 0; i < inputs.size(); ++i)
    {
        // Kept so that shutDown can remove the texture from Ogre's manager.
        keptInputs.push_back (solidTexture (inputs[i]));
        auto* unit = pass->createTextureUnitState();
        unit->setTexture (keptInputs.back());
        unit->setTextureFiltering (Ogre::TFO_NONE);
    }
    // Parameters that are not an object, such as a void argument, set nothing.
    if (auto* named = parameters.getDynamicObject())
        for (const auto& parameter : named->getProperties())
            pass->getFragmentProgramParameters()->setNamedConstant (parameter.name.toString().toStdString(),
                                                                    (float) (double) parameter.value);
    material->load();
    quad.setMaterial (material);
    quad.setVisible (true);
}

void throwKind (int kind)
{
    switch (kind)
    {
        case 0: OGRE_EXCEPT (Ogre::Exception::ERR_RENDERINGAPI_ERROR, "rendering failed", "throwKind");
        // The two bytes at the end are not valid UTF-8, so whatever passes the message on has to
        // cope with such text.
        case 1: OGRE_EXCEPT (Ogre::Exception::ERR_ITEM_NOT_FOUND, "no such item \xc0\x80", "throwKind");
        case 2: throw std::runtime_error ("standard failure");
        default: throw kind;
    }
}
} // namespace test_render_tree

bool TestRenderTree::handleMessage (const video::ControlMessage& message)
{
    // Counted before the command runs, so that one that throws counts too.
    ++handled;
    auto& textures = Ogre::TextureManager::getSingleton();
    const auto name = message.getArg0().toString().toStdString();
    switch (message.getId())
    {
        case setColour:
            scene->viewport->setBackgroundColour (
                Ogre::ColourValue (message.getArg0(), message.getArg1(), message.getArg2()));
            return true;
        case readCentre:
            message.reply (test_render_tree::centrePixel (*scene->target->getBuffer()->getRenderTarget()));
            return false;
        case compileShader:
            // The number rises before the compile, so a shader that fails uses up its name and the
            // next one cannot collide with it.
            message.reply (test_render_tree::compile (message.getArg0().toString(), ++scene->shaders));
            return true;
        case throwKind:
            test_render_tree::throwKind (message.getArg0());
            return true;
        case createTexture:
            textures.createManual (name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D,
                                   4, 4, 0, Ogre::PF_BYTE_RGBA);
            return false;
        case hasTexture:
            message.reply (textures.resourceExists (name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME));
            return false;
        case runHook:
            // onHook must be set by then, as calling an empty function throws
            // std::bad_function_call. What the hook itself throws leaves from here too.
            onHook();
            return false;
        case showProgram:
            test_render_tree::show (*scene->quad, name, message.getArg1(), message.getArg2(), scene->inputs);
            return true;
        default:
            return false;
    }
}

bool TestRenderTree::loadSlot (int slot, const juce::String& uri, bool, bool)
{
    if (refuseLoads.load())
        return false;
    const std::lock_guard<std::mutex> guard (callsLock);
    loads.add (juce::String (slot) + " " + uri);
    return true;
}

void TestRenderTree::settingChanged (const juce::String& key, const juce::String& value)
{
    const std::lock_guard<std::mutex> guard (callsLock);
    settings.add (key + "=" + value);
}

juce::StringArray TestRenderTree::getLoads() const
{
    // The returned copy is made while the lock is still held, so a load arriving meanwhile cannot
    // disturb it.
    const std::lock_guard<std::mutex> guard (callsLock);
    return loads;
}

juce::StringArray TestRenderTree::getSettings() const
{
    const std::lock_guard<std::mutex> guard (callsLock);
    return settings;
}

} // namespace video_test
