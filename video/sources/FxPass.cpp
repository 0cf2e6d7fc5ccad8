#include "video/sources/FxPass.h"

#include "base/vice/TextUtilities.h"
#include "video/core/RenderTargetOrder.h"
#include "video/core/VideoTextureManager.h"
#include "video/media/ShaderTrial.h"
#include "video/sources/IsfUniforms.h"
#include "video/sources/PictureControlVariant.h"

#include <OGRE/OgreControllerManager.h>
#include <OGRE/OgreGpuProgramManager.h>
#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/OgreViewport.h>

namespace video
{

namespace fx_pass
{
constexpr const char* group = "General";
const std::string neutralProgram = "zentrova_fx_identity";

/** Below the render-texture group Ogre gives every render texture: a chain is drawn before the
    planes' input textures and the outputs that show it, so they show this frame's picture. */
constexpr unsigned char chainGroup = OGRE_REND_TO_TEX_RT_GROUP - 1;

/** Where an FX's own image goes: after the pass's picture and the three units a plane's other
    inputs take in its own material. */
constexpr unsigned short fxImageUnit = 4;
const std::string fxImageSampler = "textureE";

bool isImageOfTheProgram (const std::string& imageName)
{
    return Ogre::TextureManager::getSingleton().resourceExists (imageName, group)
           || Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup (imageName);
}
} // namespace fx_pass

FxPass::FxPass (const std::string& passName) : name (passName), userProgramName (passName + "/user")
{
    auto& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists (name, fx_pass::group))
        materials.remove (name, fx_pass::group); // left by a plane of the same name that failed half-way
    material = materials.create (name, fx_pass::group);
    pass = material->getTechnique (0)->getPass (0);
    pass->setLightingEnabled (false);
    pass->setDepthCheckEnabled (false);
    pass->setDepthWriteEnabled (false);
}

FxPass::~FxPass()
{
    forgetUserShader();
    if (texture != nullptr)
        VideoTextureManager::getInstance().removeTexture (name);
    material->unload();
    Ogre::MaterialManager::getSingleton().remove (material);
}

bool FxPass::isActive() const
{
    return target != nullptr && target->isActive();
}

void FxPass::resize (int newWidth, int newHeight, Ogre::Camera& drawnBy, Ogre::RenderTargetListener& listener)
{
    if (newWidth < 1 || newHeight < 1 || (width == newWidth && height == newHeight))
        return;
    width = newWidth;
    height = newHeight;
    camera = &drawnBy;
    if (texture == nullptr)
        return;
    destroyTexture (listener);
    createTexture (listener);
}

void FxPass::createTexture (Ogre::RenderTargetListener& listener)
{
    texture = Ogre::TextureManager::getSingleton().createManual (name, fx_pass::group, Ogre::TEX_TYPE_2D, (Ogre::uint) width,
                                                                 (Ogre::uint) height, 1, 0, Ogre::PF_A8R8G8B8,
                                                                 Ogre::TU_RENDERTARGET);
    target = texture->getBuffer()->getRenderTarget();
    setRenderTargetGroup (*target, fx_pass::chainGroup);
    auto* viewport = target->addViewport (camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    viewport->setClearEveryFrame (true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    viewport->setBackgroundColour (Ogre::ColourValue::Black);
    viewport->setOverlaysEnabled (false);
    viewport->clear (Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL, Ogre::ColourValue::Black, 1.0f, 0);
    target->setAutoUpdated (true);
    target->addListener (&listener);
    bindTextures();
    writeIsfValues(); // the picture's size
}

void FxPass::bindTextures()
{
    pass->removeAllTextureUnitStates();
    pass->createTextureUnitState (name, 0);
    if (! fxImage.empty())
    {
        while (pass->getNumTextureUnitStates() < fx_pass::fxImageUnit)
            pass->createTextureUnitState();
        pass->createTextureUnitState (fxImage, 0);
        bindFxImageSampler();
    }
    setAddressing (addressing);
}

void FxPass::bindFxImageSampler()
{
    // A user's shader file has no program script to say which unit its sampler reads.
    if (fxImage.empty() || ! pass->hasFragmentProgram())
        return;
    auto parameters = pass->getFragmentProgramParameters();
    parameters->setIgnoreMissingParams (true);
    parameters->setNamedConstant (fx_pass::fxImageSampler, (int) fx_pass::fxImageUnit);
    pass->setFragmentProgramParameters (parameters);
}

void FxPass::setFxImage (const std::string& imageName)
{
    if (imageName == fxImage)
        return;
    if (! imageName.empty() && ! fx_pass::isImageOfTheProgram (imageName))
    {
        // The name stays out of the log: it is the FX list's text, unchecked.
        Ogre::LogManager::getSingleton().logError ("FX " + name + ": the image its uri names is no texture or picture of the program");
        fxImage.clear();
    }
    else
        fxImage = imageName;
    if (texture != nullptr)
        bindTextures();
}

void FxPass::destroyTexture (Ogre::RenderTargetListener& listener)
{
    if (texture == nullptr)
        return;
    target->removeListener (&listener);
    target = nullptr;
    pass->removeAllTextureUnitStates(); // they hold the texture, whose memory would stay taken
    texture.reset();
    VideoTextureManager::getInstance().removeTexture (name);
}

void FxPass::drawAfterTexturesMadeBefore()
{
    if (target != nullptr)
        setRenderTargetGroup (*target, fx_pass::chainGroup);
}

void FxPass::setActive (bool active, Ogre::RenderTargetListener& listener)
{
    // Made when it is turned on: a texture of the chain's size costs a pass a few milliseconds
    // on a software renderer, less than its first draw with the FX.
    if (camera == nullptr || active == isActive())
        return;
    if (active)
        createTexture (listener);
    else
        destroyTexture (listener);
}

bool FxPass::keepsPlaces() const
{
    return pass->hasFragmentProgram()
           && (pass->getFragmentProgramName() == fx_pass::neutralProgram || picture_control_variant::keepsPlaces (pass->getFragmentProgramName()));
}

bool FxPass::showsPictureAsItIs() const
{
    return pass->hasFragmentProgram()
           && (pass->getFragmentProgramName() == fx_pass::neutralProgram
               || picture_control_variant::leavesPictureAsItIs (pass->getFragmentProgramName()));
}

void FxPass::readNearestTexel (bool nearest)
{
    if (pass->getNumTextureUnitStates() > 0)
        pass->getTextureUnitState (0)->setTextureFiltering (nearest ? Ogre::TFO_NONE : Ogre::TFO_BILINEAR);
}

std::optional<juce::File> FxPass::userShaderFileOf (const std::string& fxUri)
{
    const auto path = fxUri.substr (0, fxUri.find ('?'));
    if (path.empty() || path[0] != '/')
        return std::nullopt;
    const auto text = vice::textFromOutside (path.data(), path.size(), vice::InvalidUtf8::refuse);
    if (! text.has_value())
        return std::nullopt;
    const juce::File file (*text);
    if (! file.existsAsFile() || ! file.hasFileExtension (".glsl;.fs"))
        return std::nullopt;
    return file;
}

bool FxPass::setShader (const std::string& wantedProgram, bool force)
{
    userShaderChosen = false;
    return showProgram (wantedProgram, force);
}

bool FxPass::showProgram (const std::string& wantedProgram, bool force)
{
    askedProgram = wantedProgram;
    // An FX naming no program (a typing error in a list, a file that is no built-in FX) shows the
    // picture unchanged: Ogre would throw at each frame's hand-over and no frame would be drawn.
    const auto variant = picture_control_variant::programFor (wantedProgram, sentValues);
    const auto& programName = Ogre::GpuProgramManager::getSingleton().getByName (variant, Ogre::RGN_AUTODETECT) != nullptr
                                  ? variant : fx_pass::neutralProgram;
    if (! force && pass->hasFragmentProgram() && pass->getFragmentProgramName() == programName)
        return false;
    if (pass->hasFragmentProgram())
        pass->getFragmentProgramParameters()->clearAutoConstants();
    pass->setFragmentProgram (programName, false);
    setAddressing (3);
    setParameter ("fxStartTime", Ogre::ControllerManager::getSingleton().getElapsedTime());
    bindFxImageSampler();
    return true;
}

void FxPass::setParameter (const std::string& parameterName, float value)
{
    sentValues[parameterName] = value;
    if (picture_control_variant::picksVariant (parameterName) && showVariant())
        return;
    sendParameter (parameterName, value);
}

void FxPass::sendParameter (const std::string& parameterName, float value)
{
    if (! pass->hasFragmentProgram())
        return;
    auto parameters = pass->getFragmentProgramParameters();
    parameters->setIgnoreMissingParams (true);
    parameters->setNamedConstant (parameterName, value);
    pass->setFragmentProgramParameters (parameters);
}

bool FxPass::showVariant()
{
    const auto variant = picture_control_variant::programFor (askedProgram, sentValues);
    if (! pass->hasFragmentProgram() || pass->getFragmentProgramName() == variant
        || Ogre::GpuProgramManager::getSingleton().getByName (variant, Ogre::RGN_AUTODETECT) == nullptr)
        return false;
    // The same FX, started at the same time: every value goes to the variant, whose constants
    // may lie elsewhere than the program's before it.
    pass->setFragmentProgram (variant, true);
    for (const auto& [parameterName, value] : sentValues)
        sendParameter (parameterName, value);
    bindFxImageSampler();
    return true;
}

void FxPass::setAddressing (int mode)
{
    if (mode < 0 || mode > 3)
        return;
    addressing = mode;
    const Ogre::TextureAddressingMode modes[] = { Ogre::TextureUnitState::TAM_WRAP, Ogre::TextureUnitState::TAM_MIRROR,
                                                  Ogre::TextureUnitState::TAM_CLAMP, Ogre::TextureUnitState::TAM_BORDER };
    for (unsigned short i = 0; i < pass->getNumTextureUnitStates(); ++i)
        pass->getTextureUnitState (i)->setTextureAddressingMode (modes[mode]);
}

void FxPass::setUserShader (const juce::File& file)
{
    if (userShader == nullptr || userShader->getFile() != file)
        compileUserShader (file);
    showProgram (userShader->isCompiled() ? userProgramName : fx_pass::neutralProgram, false);
    userShaderChosen = true;
    writeIsfValues();
}

juce::String FxPass::getUserShaderFailure() const
{
    if (userShader == nullptr || userShader->isCompiled() || userShader->isAwaitingTrial())
        return {};
    return userShader->getCompileError();
}

void FxPass::writeIsfValues()
{
    if (userShader == nullptr || (userShader->getKind() & ShaderDescription::isf) == 0 || ! showsUserShader())
        return;
    auto params = pass->getFragmentProgramParameters();
    params->setIgnoreMissingParams (true);
    // The filter's picture is its first picture input, on the unit the pass's picture takes; any
    // other picture input has nothing to show.
    const auto inputs = userShader->getInputs();
    juce::String picture;
    for (const auto& input : inputs)
        if (input.type == "image" && picture.isEmpty())
            picture = input.name;
    IsfUniforms::writeInputs (*params, inputs, [&picture] (const juce::String& name) { return name == picture; });
    if (picture.isNotEmpty())
    {
        const float size[] = { (float) getWidth(), (float) getHeight() };
        params->setNamedConstant (picture.toStdString(), 0);
        params->setNamedConstant (ShaderDescription::pictureSizeUniformName (picture).toStdString(), size, 1, 2);
    }
    // The renderer keeps the clock and the size of what the FX draws into up to date.
    params->setNamedAutoConstant ("TIME", Ogre::GpuProgramParameters::ACT_TIME);
    params->setNamedAutoConstant ("TIMEDELTA", Ogre::GpuProgramParameters::ACT_FRAME_TIME);
    params->setNamedAutoConstant ("RENDERSIZE", Ogre::GpuProgramParameters::ACT_VIEWPORT_SIZE);
    const auto date = IsfUniforms::date();
    params->setNamedConstant ("DATE", date.data(), 1, 4);
    params->setNamedConstant ("PASSINDEX", 0);
    params->setNamedConstant ("FRAMEINDEX", 0);
}

void FxPass::compileUserShader (const juce::File& file)
{
    // The program is made anew under the same name: the pass lets go of the old one first.
    showProgram (fx_pass::neutralProgram, false);
    forgetUserShader();
    userShader.reset (ShaderDescription::create (userProgramName, file));
    if (userShader->isAutoReload())
    {
        userShader->addListener (this);
        userShader->updateWatch();
    }
    if (! userShader->isCompiled())
        Ogre::LogManager::getSingleton().logError ("FX " + name + ": " + userShader->getCompileError().toStdString());
}

void FxPass::forgetUserShader()
{
    if (userShader == nullptr)
        return;
    userShader->removeListener (this); // from here on the watcher's thread never calls this pass
    userShader->updateWatch();
    userShader.reset();
    userShaderChanged.store (false);
    auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    if (programs.resourceExists (userProgramName, fx_pass::group))
        programs.remove (userProgramName, fx_pass::group);
}

bool FxPass::showsUserShader() const
{
    return pass->hasFragmentProgram() && pass->getFragmentProgramName() == userProgramName;
}

bool FxPass::reloadChangedUserShader()
{
    if (userShader == nullptr)
        return false;
    // A file on trial shows the identity FX until its verdict comes back; then it is compiled (or
    // refused) as a changed file is. A chosen file that failed is shown once an edit mends it.
    const bool trialEnded = userShader->isAwaitingTrial()
                            && ShaderTrial::verdictFor (userShader->getFile()) != ShaderTrial::Verdict::pending;
    if (! userShaderChanged.exchange (false) && ! trialEnded)
        return false;
    const bool chosen = userShaderChosen;
    compileUserShader (userShader->getFile());
    if (chosen && userShader->isCompiled())
        showProgram (userProgramName, true);
    writeIsfValues();
    return chosen;
}

} // namespace video
