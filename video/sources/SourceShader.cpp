/*
 * Draws a shader program from a file into a texture of its own, frame by frame, so that the
 * picture can be bound by the texture's name. load() tears down the old scene and builds a new
 * one: description, material, render texture, full-screen rectangle, then start values, channel
 * pictures and pass targets. update() runs once a frame: it first rebuilds when a reload was asked
 * for, the render size changed or the file's trial ended, then writes the uniforms, uploads sound
 * and draws. The render size is shared by all instances, while the other state belongs to one
 * scene and goes with it in unload(). The owner, when set, supplies sound and clock values and is
 * told of inputs and failures.
 */
#include "video/sources/SourceShader.h"

#include "base/vice/TextUtilities.h"
#include "video/core/GpuTimer.h"
#include "video/core/VideoTextureManager.h"
#include "video/media/UniqueTextureName.h"
#include "video/render/SamplerCoreRenderTree.h"
#include "video/sources/BgraPicture.h"
#include "video/sources/IsfPassTargets.h"
#include "video/sources/IsfUniforms.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreLogManager.h>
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
#include <OGRE/OgreViewport.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace video
{

namespace source_shader
{
constexpr int maxChannels = 4;
constexpr int maxRenderSide = 8192;
// One size for all shader sources. Storing a new value resizes nothing by itself: update() finds
// the difference through sizeChanged() and builds the scene again.
std::atomic<int> renderWidth { 1280 }, renderHeight { 720 };

// Gives the zero time for a uri that is not an absolute path in valid UTF-8, and JUCE gives the
// same for a file that does not exist. load() compares this time, so a missing file that appears
// later counts as changed.
juce::Time modificationTimeOf (const std::string& path)
{
    const auto text = vice::textFromOutside (path.data(), path.size(), vice::InvalidUtf8::refuse);
    return text.has_value() && juce::File::isAbsolutePath (*text) ? juce::File (*text).getLastModificationTime() : juce::Time();
}

/** The file a uri names; none for a uri that is not an absolute path in valid UTF-8. */
juce::File fileOf (const std::string& path)
{
    const auto text = vice::textFromOutside (path.data(), path.size(), vice::InvalidUtf8::refuse);
    return text.has_value() && juce::File::isAbsolutePath (*text) ? juce::File (*text) : juce::File();
}

std::uint8_t toByte (float value)
{
    return std::isfinite (value) ? (std::uint8_t) ((long long) std::lround (juce::jlimit (-1.0e9f, 1.0e9f, value)) & 0xff) : 0;
}

/** Channel names are "iChannel0" to "iChannel3" (letter case ignored); -1 for any other. */
int channelNumberOf (const juce::String& name)
{
    // The exact length rejects "iChannel10", whose last digit alone would pass as channel 0.
    // "iChannel2" gives 2, and "iChannel7" fails the range test below.
    if (name.length() != 9 || ! name.startsWithIgnoreCase ("ichannel"))
        return -1;
    const auto digit = name.getLastCharacter() - '0';
    return digit >= 0 && digit < maxChannels ? digit : -1;
}

/** A channel's picture: one of the program's built-in pictures for a "%builtin%/" source, else
    the file at that path. Built-in pictures are stored bottom row first, as GL samples them. */
std::optional<BgraPicture> channelPicture (const juce::String& source)
{
    if (! source.contains ("%builtin%"))
        return BgraPicture::read (juce::File (source));
    // The prefix becomes a folder of the built-in pictures: "%builtin%/a.png" is looked up as
    // "shadertoy\a.png". An unknown name leaves the optional empty, which is why the flip is
    // guarded.
    auto picture = BgraPicture::readBuiltIn (source.replace ("%builtin%/", "shadertoy\\"));
    if (picture.has_value())
        picture->flipVertically();
    return picture;
}
} // namespace source_shader

/** The Ogre objects of one build of the scene. */
struct SourceShader::Scene
{
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    // Stays null when the program did not compile or the watchdog has tripped, as does the
    // rectangle. Code that uses either must test it first.
    Ogre::SceneNode* planeNode = nullptr;
    std::unique_ptr<Ogre::Rectangle2D> rectangle;
    Ogre::MaterialPtr material;
    // Belongs to the material, so it is valid only as long as the material is.
    Ogre::Pass* pass = nullptr;
    Ogre::TexturePtr renderTexture;
    Ogre::RenderTarget* renderTarget = nullptr;
    Ogre::Viewport* viewport = nullptr;
    std::array<Ogre::TexturePtr, source_shader::maxChannels> channelTextures;
    // Marks the channels that uploadAudioChannels() must fill each frame; the other channel
    // textures are filled once when loaded.
    std::array<bool, source_shader::maxChannels> audioChannels {};
    /** An ISF sound input: the sound's spectrum ("audioFFT") or wave ("audio") as one row. */
    struct SoundInput
    {
        juce::String name;
        bool spectrum;
        Ogre::TexturePtr texture;
    };
    std::vector<SoundInput> soundInputs;
    std::vector<Ogre::TexturePtr> importedTextures;
    std::unique_ptr<IsfPassTargets> passTargets; // an ISF file's buffers, when it has passes
    // Twice the analysis buffer size, and empty when nothing in the scene reads sound. With a
    // buffer of 512, bytes 0 to 511 hold the spectrum and 512 to 1023 the wave.
    std::vector<std::uint8_t> audioStaging; // the spectrum's row, then the wave's
    bool audioRetained = false; // told the owner it reads the spectrum and waveform
    GpuTimer frameTimer;

    // Null when the pass has no fragment program, which is the case after a failed compile, so
    // callers test the result. Missing names are ignored because the callers set every uniform a
    // kind of shader may declare, while a program has only those it uses; Ogre would otherwise
    // throw on the first absent one.
    Ogre::GpuProgramParametersSharedPtr parameters() const
    {
        if (! pass->hasFragmentProgram())
            return {};
        auto params = pass->getFragmentProgramParameters();
        params->setIgnoreMissingParams (true);
        return params;
    }
};

SourceShader::SourceShader() = default;

SourceShader::~SourceShader()
{
    unload();
}

void SourceShader::registerKind (SourceKinds::Makers& makers)
{
    makers.shader = [] { return new SourceShader(); };
}

void SourceShader::setRenderSize (int width, int height)
{
    using namespace source_shader;
    // At least 1, because a texture side and the aspect ratio's divisor must not be zero. A
    // request for 0 gives 1 and one for 10000 gives 8192.
    renderWidth = juce::jlimit (1, maxRenderSide, width);
    renderHeight = juce::jlimit (1, maxRenderSide, height);
}

juce::Point<int> SourceShader::getRenderSize()
{
    return { source_shader::renderWidth.load(), source_shader::renderHeight.load() };
}

// The wanted width, not that of the texture in use: the two differ from a change of size until the
// next update() has rebuilt the scene.
int SourceShader::getWidth() const
{
    return source_shader::renderWidth.load();
}

int SourceShader::getHeight() const
{
    return source_shader::renderHeight.load();
}

// Changes the shared size, so the other shader sources are rebuilt at this width too.
bool SourceShader::setWidth (int width)
{
    setRenderSize (width, getHeight());
    return true;
}

bool SourceShader::setHeight (int height)
{
    setRenderSize (getWidth(), height);
    return true;
}

void SourceShader::setTime (double milliseconds)
{
    // A time that is not finite counts as 0. The step is the difference between two calls: 2000 ms
    // and then 2040 ms give a delta of about 0.04 s, and a jump backwards gives a negative one.
    const auto seconds = std::isfinite (milliseconds) ? (float) (milliseconds / 1000.0) : 0.0f;
    timeDelta = seconds - time;
    time = seconds;
}

// Set the owner before load(): sound textures are made, and the spectrum and waveform retained,
// only when there is one at that moment. The same owner must still be set at unload(), which gives
// both back.
void SourceShader::setOwner (SamplerCoreRenderTree* newOwner)
{
    owner = newOwner;
}

bool SourceShader::takeTextureChanged()
{
    // Reading clears the flag, so each rebuild is reported to one caller only.
    return std::exchange (textureChanged, false);
}

bool SourceShader::sizeChanged() const
{
    // Compares the built texture with the shared size: a 1280 x 720 texture with a wanted width of
    // 1920 gives true. Without a scene there is nothing to rebuild, hence false.
    return scene != nullptr && scene->renderTexture != nullptr
        && ((int) scene->renderTexture->getWidth() != getWidth() || (int) scene->renderTexture->getHeight() != getHeight());
}

// Returns true even when the program fails to compile; that is told through the owner's
// reportShaderFailure and the texture's background colour.
bool SourceShader::load (const std::string& uri)
{
    const auto newFileTime = source_shader::modificationTimeOf (uri);
    // The same file, unchanged and at the right size, keeps its scene, so repeated calls cost only
    // the look at the file's time. Any one difference leads to a full rebuild.
    if (scene != nullptr && uri == path && ! sizeChanged() && newFileTime == fileTime)
        return true;
    // A program taken off for its frame time stays off until the file changes.
    if (uri != path || newFileTime != fileTime)
        watchdog.reset();
    unload();
    path = uri;
    fileTime = newFileTime;
    // Must follow unload(), which clears the name. The Ogre objects of the scene derive their
    // names from this one, so a new name keeps them from clashing with those of another scene.
    textureName = makeUniqueTextureName (uri);
    buildScene();
    // Every rebuild has a new texture name: the slot binds it again.
    textureChanged = true;
    return true;
}

void SourceShader::takeFinishedChecks()
{
    // The file's trial has come back: the scene is made again with its verdict.
    if (scene == nullptr || description == nullptr || ! description->isAwaitingTrial()
        || ShaderTrial::verdictFor (description->getFile()) == ShaderTrial::Verdict::pending)
        return;
    // Path and file time are the same as before the trial, so load() alone would return early.
    // Unloading first forces the build, and the copy is needed because unload() clears the path.
    const auto tried = path;
    unload();
    load (tried);
}

void SourceShader::buildScene()
{
    scene = std::make_unique<Scene>();
    auto& root = Ogre::Root::getSingleton();
    scene->sceneManager = root.createSceneManager (Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, textureName + "SceneManager");
    auto* rootNode = scene->sceneManager->getRootSceneNode();
    scene->camera = scene->sceneManager->createCamera (textureName + "Camera");
    auto* cameraNode = rootNode->createChildSceneNode (textureName + "CameraNode");
    cameraNode->attachObject (scene->camera);
    cameraNode->setPosition (0.0f, 0.0f, 50.0f);
    scene->camera->setNearClipDistance (5.0f);

    // update() counts up before it draws, so the first frame drawn after a build has index 1.
    frameIndex = 0;
    scene->material = Ogre::MaterialManager::getSingleton().create (textureName + "Material", "General");
    scene->pass = scene->material->getTechnique (0)->getPass (0);
    scene->pass->setDepthCheckEnabled (false);
    scene->pass->setDepthWriteEnabled (false);
    scene->pass->setLightingEnabled (false);
    scene->pass->removeAllTextureUnitStates();

    // The description is created under the texture's name, and the fragment program is then found
    // by that name. It must exist before the pass is given its programs and before the steps at
    // the end, which read its inputs, channels and passes.
    description.reset (ShaderDescription::create (textureName, source_shader::fileOf (path)));
    if (autoReloadEnabled && description->isAutoReload())
    {
        description->addListener (this);
        description->updateWatch();
    }
    // A program that did not compile is not drawn: the texture keeps its magenta background.
    if (description->isCompiled())
    {
        scene->pass->setFragmentProgram (textureName, true);
        if (const auto vertexProgram = description->getVertexProgramName(); vertexProgram.isNotEmpty())
        {
            scene->pass->setVertexProgram (vertexProgram.toStdString(), true);
            scene->pass->getVertexProgramParameters()->setIgnoreMissingParams (true);
        }
    }

    scene->renderTexture = Ogre::TextureManager::getSingleton().createManual (
        textureName, "General", Ogre::TEX_TYPE_2D, (Ogre::uint) getWidth(), (Ogre::uint) getHeight(), 0, Ogre::PF_A8R8G8B8,
        Ogre::TU_RENDERTARGET);
    scene->renderTarget = scene->renderTexture->getBuffer()->getRenderTarget();
    // Keeps Ogre from drawing the target with its own frame. It is drawn only by the explicit
    // calls in update(), after the frame's values are written and between the timer's begin and
    // end.
    scene->renderTarget->setAutoUpdated (false);
    scene->viewport = scene->renderTarget->addViewport (scene->camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    // Magenta tells a program that is not drawn; a file still on trial shows nothing yet.
    scene->viewport->setBackgroundColour (description->isAwaitingTrial() ? Ogre::ColourValue (0.0f, 0.0f, 0.0f, 1.0f)
                                                                         : Ogre::ColourValue (1.0f, 0.0f, 1.0f, 1.0f));
    scene->viewport->setClearEveryFrame (true);
    scene->viewport->setOverlaysEnabled (false);
    // Needs the viewport just added: 1280 x 720 gives about 1.78.
    scene->camera->setAspectRatio ((float) scene->viewport->getActualWidth() / (float) scene->viewport->getActualHeight());

    // A tripped watchdog survives a rebuild for a new size, so the program is set on the pass but
    // there is nothing to draw with it and the background colour shows.
    if (description->isCompiled() && ! watchdog.hasTripped())
    {
        scene->rectangle = std::make_unique<Ogre::Rectangle2D> (true);
        scene->rectangle->setCorners (-1.0f, 1.0f, 1.0f, -1.0f);
        // An infinite box keeps the camera from culling the rectangle, whose corners are given in
        // screen coordinates from -1 to 1.
        scene->rectangle->setBoundingBox (Ogre::AxisAlignedBox::BOX_INFINITE);
        scene->rectangle->setMaterial (scene->material);
        scene->planeNode = rootNode->createChildSceneNode (textureName + "Plane");
        scene->planeNode->attachObject (scene->rectangle.get());
    }
    setStartValues();
    loadChannels();
    // Comes last because the pass targets are handed the pass and its parameters, which by then
    // hold the texture units and sampler numbers of the channels, sound inputs and pictures.
    makePassTargets();
    if (owner != nullptr)
        owner->reportShaderFailure (this, description->isCompiled() ? juce::String() : description->getCompileError());
}

void SourceShader::makePassTargets()
{
    const auto params = scene->parameters();
    const auto passes = description->getPasses();
    // Only an ISF program that compiled and lists passes gets targets. For the others passTargets
    // stays null and update() draws straight into the render texture.
    if (params == nullptr || passes.empty() || (description->getKind() & ShaderDescription::isf) == 0)
        return;
    // The numeric inputs by name, with their values at the time of the build, handed to the pass
    // targets along with the render size.
    std::map<juce::String, double> values;
    for (const auto& input : description->getInputs())
        if (input.type == "float" || input.type == "long")
            values[input.name] = (double) input.getUniformValue();
    scene->passTargets = std::make_unique<IsfPassTargets> (passes, textureName, *scene->camera, *scene->pass, *params, getWidth(), getHeight(), values);
    if (scene->rectangle != nullptr)
        scene->passTargets->usePassPrograms (*scene->material, *scene->rectangle, description->getPassProgramNames());
}

void SourceShader::setStartValues()
{
    const auto params = scene->parameters();
    if (params == nullptr)
        return;
    // Ogre rewrites automatic constants itself at each draw; without them the values set by name
    // here stay as written.
    params->clearAutoConstants();
    const float half[] = { 0.5f, 0.5f }, one[] = { 1.0f, 1.0f, 1.0f }, mouse[] = { 0.5f, 0.5f, 0.0f, 0.0f };
    params->setNamedConstant ("time", time);
    // The mouse rests at the centre, as writeFrameValues() does not touch it. The time and the 1 x
    // 1 resolution are replaced there for programs that are not of the Shadertoy kind.
    params->setNamedConstant ("mouse", half, 1, 2);
    params->setNamedConstant ("resolution", one, 1, 2);
    if ((description->getKind() & ShaderDescription::shadertoy) != 0)
    {
        for (const char* name : { "iChannelTime0", "iChannelTime1", "iChannelTime2", "iChannelTime3" })
            params->setNamedConstant (name, time);
        params->setNamedConstant ("iMouse", mouse, 1, 4);
    }
    // The channels and sound inputs are not loaded yet, so no channel resolution is written here
    // and no sound input counts as bound. The next update() that draws writes them again with the
    // textures in place.
    writeFrameValues();
    if (owner != nullptr)
    {
        juce::Array<juce::var> inputs;
        for (const auto& input : description->getInputs())
        {
            // The var added to the array below takes a counted reference, so the object is freed
            // with the list.
            auto* object = new juce::DynamicObject();
            object->setProperty ("type", input.type);
            object->setProperty ("name", input.name);
            object->setProperty ("normalValue", input.getNormalisedValue());
            inputs.add (juce::var (object));
        }
        owner->reportShaderInputs (this, inputs);
    }
}

void SourceShader::loadChannels()
{
    using namespace source_shader;
    const auto& channels = description->getChannelInputs();
    const auto params = scene->parameters();
    // Only the first four entries are looked at, and one whose name is no channel gets neither a
    // texture nor a unit.
    for (int i = 0; i < channels.size() && i < maxChannels; ++i)
    {
        const auto number = channelNumberOf (channels.getAllKeys()[i]);
        const auto where = channels.getAllValues()[i];
        if (number < 0)
            continue;
        const auto name = textureName + "_tex" + std::to_string (number);
        auto& texture = scene->channelTextures[(size_t) number];
        auto& textures = Ogre::TextureManager::getSingleton();
        if (where == "audio")
        {
            scene->audioChannels[(size_t) number] = owner != nullptr;
            // One byte per sample and two rows: row 0 is the spectrum, row 1 the wave, in the
            // order of the staging buffer. Without an owner the channel has no texture and samples
            // as blank.
            if (owner != nullptr)
                texture = textures.createManual (name, "General", Ogre::TEX_TYPE_2D, (Ogre::uint) owner->getAnalysisBufferSize(), 2,
                                                 0, Ogre::PF_L8, Ogre::TU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
        }
        else
        {
            if (const auto picture = channelPicture (where))
            {
                texture = textures.createManual (name, "General", Ogre::TEX_TYPE_2D, (Ogre::uint) picture->width,
                                                 (Ogre::uint) picture->height, 0, Ogre::PF_A8R8G8B8, Ogre::TU_STATIC_WRITE_ONLY);
                texture->getBuffer()->blitFromMemory (
                    Ogre::PixelBox ((Ogre::uint32) picture->width, (Ogre::uint32) picture->height, 1, Ogre::PF_A8R8G8B8,
                                    const_cast<std::uint8_t*> (picture->pixels.data())));
            }
        }
        auto* unit = scene->pass->createTextureUnitState();
        unit->setTextureAddressingMode (Ogre::TextureUnitState::TAM_WRAP);
        // A channel without picture keeps its unit but no texture: it samples as blank.
        if (texture != nullptr)
            unit->setTextureName (name, Ogre::TEX_TYPE_2D);
        if (params != nullptr)
            params->setNamedConstant ("iChannel" + std::to_string (number), i);
    }
    // These add texture units of their own. They must come after the channels, whose samplers are
    // numbered from 0 by their place in the list.
    loadSoundInputs();
    loadImportedPictures();
    if (owner != nullptr
        && (! scene->soundInputs.empty() || std::find (scene->audioChannels.begin(), scene->audioChannels.end(), true) != scene->audioChannels.end()))
    {
        // Retained once per scene, however many channels and inputs read sound. The flag set below
        // makes unload() release exactly what was taken, also when the scene never asked for
        // sound.
        scene->audioStaging.assign ((size_t) owner->getAnalysisBufferSize() * 2, 0);
        owner->retainSpectrum();
        owner->retainWaveform();
        scene->audioRetained = true;
    }
}

void SourceShader::loadSoundInputs()
{
    const auto params = scene->parameters();
    if (owner == nullptr || params == nullptr || (description->getKind() & ShaderDescription::isf) == 0)
        return;
    const auto size = owner->getAnalysisBufferSize();
    for (const auto& input : description->getInputs())
    {
        if (input.type != "audio" && input.type != "audioFFT")
            continue;
        const auto name = textureName + "_" + input.name.toStdString();
        auto texture = Ogre::TextureManager::getSingleton().createManual (name, "General", Ogre::TEX_TYPE_2D, (Ogre::uint) size, 1, 0,
                                                                          Ogre::PF_L8, Ogre::TU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
        auto* unit = scene->pass->createTextureUnitState (name, 0);
        unit->setTextureAddressingMode (Ogre::TextureUnitState::TAM_CLAMP);
        // One row of samples, so a buffer of 512 tells the shader a picture of 512 x 1.
        const float pictureSize[] = { (float) size, 1.0f };
        // The unit just created is the last one, so its index is the count less one: after two
        // channel units the first sound input gets sampler 2.
        params->setNamedConstant (input.name.toStdString(), (int) scene->pass->getNumTextureUnitStates() - 1);
        params->setNamedConstant (ShaderDescription::pictureSizeUniformName (input.name).toStdString(), pictureSize, 1, 2);
        scene->soundInputs.push_back ({ input.name, input.type == "audioFFT", texture });
    }
}

void SourceShader::loadImportedPictures()
{
    const auto params = scene->parameters();
    if (params == nullptr)
        return;
    const auto& imports = description->getImportedPictures();
    for (int i = 0; i < imports.size(); ++i)
    {
        const auto name = imports.getAllKeys()[i];
        const auto where = imports.getAllValues()[i];
        auto picture = where.isNotEmpty() ? BgraPicture::read (juce::File (where)) : std::nullopt;
        if (! picture.has_value())
        {
            // A picture with no path, or one that cannot be read, still has its uniforms written,
            // as an unbound picture, and uses up no texture unit.
            IsfUniforms::writeUnboundPicture (*params, name);
            continue;
        }
        picture->flipVertically(); // the picture's bottom row at 0, where the file's coordinates put it
        const auto pictureName = textureName + "_" + name.toStdString();
        auto texture = Ogre::TextureManager::getSingleton().createManual (pictureName, "General", Ogre::TEX_TYPE_2D, (Ogre::uint) picture->width,
                                                                          (Ogre::uint) picture->height, 0, Ogre::PF_A8R8G8B8, Ogre::TU_STATIC_WRITE_ONLY);
        texture->getBuffer()->blitFromMemory (Ogre::PixelBox ((Ogre::uint32) picture->width, (Ogre::uint32) picture->height, 1,
                                                              Ogre::PF_A8R8G8B8, picture->pixels.data()));
        scene->pass->createTextureUnitState (pictureName, 0)->setTextureAddressingMode (Ogre::TextureUnitState::TAM_CLAMP);
        const float size[] = { (float) picture->width, (float) picture->height };
        params->setNamedConstant (name.toStdString(), (int) scene->pass->getNumTextureUnitStates() - 1);
        params->setNamedConstant (ShaderDescription::pictureSizeUniformName (name).toStdString(), size, 1, 2);
        // Kept so that unload() can remove the texture by its name.
        scene->importedTextures.push_back (texture);
    }
}

// Rebuilding comes before the test for being active, so an inactive source still follows a changed
// file or size. With force it is also drawn while inactive.
bool SourceShader::update (bool force)
{
    if (scene == nullptr)
        return true;
    // The exchange clears the request as it reads it, so one request leads to one load() and one
    // made during the load waits for the next frame. load() still returns early when neither file
    // time nor size differs.
    if (reloadRequested.exchange (false) || sizeChanged())
        load (std::string (path)); // a copy: the rebuild clears path first
    else
        takeFinishedChecks();
    if (! force && ! active)
        return true;
    ++frameIndex;
    writeFrameValues();
    // A value both programs declare is fed from the vertex program's values.
    if (const auto params = scene->parameters(); params != nullptr && scene->pass->hasVertexProgram())
        scene->pass->getVertexProgramParameters()->copyMatchingNamedConstantsFrom (*params);
    uploadAudioChannels();
    watchFrameTime(); // the frame before, when the GPU is done with it
    scene->frameTimer.begin();
    // The pass targets run the drawing themselves and call back to draw the render texture;
    // without them it is drawn once, directly.
    if (const auto params = scene->parameters(); scene->passTargets != nullptr && params != nullptr)
        scene->passTargets->render (*params, getWidth(), getHeight(), [this] { scene->renderTarget->update (false); });
    else
        scene->renderTarget->update (false);
    scene->frameTimer.end();
    return true;
}

void SourceShader::watchFrameTime()
{
    const auto milliseconds = scene->frameTimer.takeMilliseconds();
    // Goes on only when a time has come back from the GPU and that time trips the watchdog.
    // Testing hasTripped() first means the failure is logged and told once, not each frame.
    if (! milliseconds.has_value() || watchdog.hasTripped() || ! watchdog.record (*milliseconds))
        return;
    // The shader holds up every output: from the next frame the slot shows the error picture.
    if (scene->planeNode != nullptr)
        scene->planeNode->detachAllObjects();
    const auto why = "The shader took " + juce::String (juce::roundToInt (*milliseconds)) + " ms to draw a frame, over the limit of "
                     + juce::String (juce::roundToInt (FrameTimeWatchdog::getLimitMs())) + " ms: it is not drawn until its file changes";
    if (auto* logs = Ogre::LogManager::getSingletonPtr())
        logs->logMessage ("video: " + path + ": " + why.toStdString(), Ogre::LML_CRITICAL);
    ShaderDescription::tellFailure (juce::File (juce::String (path)).getFileName(), why);
    if (owner != nullptr)
        owner->reportShaderFailure (this, why);
}

void SourceShader::writeFrameValues()
{
    const auto params = scene->parameters();
    if (params == nullptr)
        return;
    const auto date = IsfUniforms::date();
    // The third value is for iResolution, which takes three floats; RENDERSIZE and resolution read
    // only the first two.
    const float size[] = { (float) getWidth(), (float) getHeight(), 0.0f };
    if (owner != nullptr)
    {
        // The count is in groups of four floats: a history of 32 values is sent as 8 groups, and a
        // remainder below four is left out.
        params->setNamedConstant ("audioLevelHistory", owner->getAudioLevelHistory(), (size_t) owner->getAudioLevelHistorySize() / 4, 4);
        params->setNamedConstant ("audioLevel", (float) owner->getAudioLevel());
        params->setNamedConstant ("barClock", (float) owner->getClockValue1());
        params->setNamedConstant ("cycleClock", (float) owner->getClockValue2());
    }
    else
        for (const char* name : { "audioLevel", "barClock", "cycleClock" })
            params->setNamedConstant (name, 0.0f);
    if ((description->getKind() & ShaderDescription::isf) != 0)
    {
        params->setNamedConstant ("PASSINDEX", 0);
        params->setNamedConstant ("FRAMEINDEX", frameIndex);
        params->setNamedConstant ("RENDERSIZE", size, 1, 2);
        params->setNamedConstant ("TIME", time);
        params->setNamedConstant ("TIMEDELTA", timeDelta);
        params->setNamedConstant ("DATE", date.data(), 1, 4);
        writeIsfInputs();
    }
    if ((description->getKind() & ShaderDescription::shadertoy) != 0)
    {
        params->setNamedConstant ("iGlobalTime", time);
        params->setNamedConstant ("iResolution", size, 1, 3);
        params->setNamedConstant ("iDate", date.data(), 1, 4);
        // Only channels that have a texture get a resolution. A sound channel reports the buffer
        // size by 2, its two rows.
        for (size_t k = 0; k < scene->channelTextures.size(); ++k)
            if (const auto& texture = scene->channelTextures[k])
            {
                const float resolution[] = { (float) texture->getWidth(), (float) texture->getHeight(), (float) texture->getDepth() };
                params->setNamedConstant ("iChannelResolution" + std::to_string (k), resolution, 1, 3);
            }
    }
    else
    {
        params->setNamedConstant ("time", time);
        params->setNamedConstant ("resolution", size, 1, 2);
    }
}

// Dereferences the parameters untested; writeFrameValues() calls it only after finding them
// non-null.
void SourceShader::writeIsfInputs()
{
    // A generator has no picture to give: only its sound inputs are bound.
    IsfUniforms::writeInputs (*scene->parameters(), description->getInputs(), [this] (const juce::String& name) { return isBoundSoundInput (name); });
}

bool SourceShader::isBoundSoundInput (const juce::String& inputName) const
{
    return std::any_of (scene->soundInputs.begin(), scene->soundInputs.end(), [&] (const auto& input) { return input.name == inputName; });
}

void SourceShader::uploadAudioChannels()
{
    // The staging buffer is filled in only by loadChannels(), and only when a channel or input
    // reads sound, so other shaders stop here.
    if (owner == nullptr || scene->audioStaging.empty())
        return;
    const auto size = (size_t) owner->getAnalysisBufferSize();
    const auto* spectrum = owner->getSpectrumBuffer();
    const auto* waveform = owner->getWaveformBuffer();
    for (size_t j = 0; j < size; ++j)
    {
        // Spectrum values from 0 to 2 map to 0 to 255, so 1.0 gives 128. The wave runs from -1 to
        // 1: -1 gives 0, silence gives 128 and 1 gives 255.
        scene->audioStaging[j] = source_shader::toByte (spectrum[j] * 127.5f);
        scene->audioStaging[size + j] = source_shader::toByte ((waveform[j] + 1.0f) * 127.5f);
    }
    for (size_t k = 0; k < scene->channelTextures.size(); ++k)
        if (scene->audioChannels[k] && scene->channelTextures[k] != nullptr)
            scene->channelTextures[k]->getBuffer()->blitFromMemory (
                Ogre::PixelBox ((Ogre::uint32) size, 2, 1, Ogre::PF_L8, scene->audioStaging.data()));
    // A sound input takes one row: the spectrum from the start of the buffer, the wave from one
    // buffer size further on.
    for (const auto& input : scene->soundInputs)
        input.texture->getBuffer()->blitFromMemory (
            Ogre::PixelBox ((Ogre::uint32) size, 1, 1, Ogre::PF_L8, scene->audioStaging.data() + (input.spectrum ? 0 : size)));
}

// Works on a copy of the inputs and hands the whole list back. The program sees the value at the
// next writeFrameValues(). False means there is no ISF description; a name that matches no input
// changes nothing and still gives true.
bool SourceShader::setInputValue (const std::string& name, const juce::var& value)
{
    if (description == nullptr || (description->getKind() & ShaderDescription::isf) == 0)
        return false;
    auto inputs = description->getInputs();
    for (auto& input : inputs)
        if (input.name.toStdString() == name)
        {
            input.setNormalisedValue (value);
            break;
        }
    description->setInputs (inputs);
    return true;
}

// Goes from user to used: the rectangle leaves its node before it is destroyed, the pass drops its
// texture units before their textures are removed, and the viewport goes before the scene manager
// that owns its camera. Without a scene it still clears the description, name and path, so calling
// it twice does no harm.
bool SourceShader::unload()
{
    if (scene != nullptr)
    {
        auto& textures = VideoTextureManager::getInstance();
        if (scene->planeNode != nullptr)
            scene->planeNode->detachAllObjects();
        scene->rectangle.reset();
        scene->passTargets.reset();
        scene->pass->removeAllTextureUnitStates();
        for (auto& texture : scene->channelTextures)
            if (texture != nullptr)
                textures.removeTexture (texture->getName());
        for (auto& input : scene->soundInputs)
            textures.removeTexture (input.texture->getName());
        for (auto& texture : scene->importedTextures)
            textures.removeTexture (texture->getName());
        scene->renderTarget->removeAllViewports();
        textures.removeTexture (scene->renderTexture->getName());
        Ogre::MaterialManager::getSingleton().remove (scene->material);
        Ogre::Root::getSingleton().destroySceneManager (scene->sceneManager);
        if (owner != nullptr)
        {
            // An empty list takes back the inputs that setStartValues() reported.
            owner->reportShaderInputs (this, {});
            if (scene->audioRetained)
            {
                owner->releaseSpectrum();
                owner->releaseWaveform();
            }
        }
        scene.reset();
    }
    // Comes after the material is removed, since its pass refers to the programs that are removed
    // here.
    forgetDescription();
    textureName.clear();
    // With the path empty, the next load() takes any file as a new one and resets the watchdog.
    path.clear();
    return true;
}

void SourceShader::forgetDescription()
{
    if (description == nullptr)
        return;
    // The reverse of buildScene(): the listener changes first and updateWatch() follows, and both
    // need the description that is destroyed at the end.
    description->removeListener (this);
    description->updateWatch();
    description->removePrograms();
    description.reset();
}

} // namespace video
