/*
 * Draws a plane whose picture can run through a chain of further FX, each drawn by its own FxPass.
 * FX models arrive through applyFx; index 0 goes to the plane's own pass and the higher ones to
 * the chain, and refreshFx pushes their shader, parameters, clocks and audio on. Changes of input
 * or viewport size pass through resizeChain, which keeps the pass textures large enough for both.
 * The render target callbacks switch the plane's material around the drawing of a pass.
 */
#include "video/sources/SourcePlane.h"

#include "video/sources/FxModel.h"
#include "video/sources/FxUri.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderTarget.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/OgreViewport.h>

#include <algorithm>
#include <atomic>

namespace video
{

namespace source_plane
{
std::atomic<int> liveCount { 0 };

// The position of "Border" in the name table of setChainAddressingByName; the two must agree.
constexpr int borderAddressing = 3;
/** The plane's own pass keeps at most its ten inputs: an eleventh unit is an FX image left over. */
constexpr unsigned short maxOwnUnits = 10;

/** The image a chained FX's uri names for itself; the last one when it names several, as each
    replaces the one before. */
std::string fxImageOf (const FxUri& uri)
{
    // Stays empty when the uri has no "texture" parameter, and setChainFx hands it on like that.
    std::string image;
    for (const auto& [key, value] : uri.parameters)
        if (key == "texture")
            image = value;
    return image;
}
} // namespace source_plane

SourcePlane::SourcePlane (const std::string& name, Ogre::SceneManager* sceneManager, Ogre::Viewport* shownIn,
                          Ogre::Viewport* full, void* planeOwner)
    : Plane (name, sceneManager, shownIn, full, planeOwner, true)
{
    source_plane::liveCount.fetch_add (1);
    // Pass names start at 2: passes[0] is "/fx2" and serves FX index 1, as index 0 is the plane's
    // own FX.
    for (int i = 0; i < numPasses; ++i)
        passes[(size_t) i] = std::make_unique<FxPass> (name + "/fx" + std::to_string (i + 2));
}

SourcePlane::~SourcePlane()
{
    source_plane::liveCount.fetch_sub (1);
    // The passes get the plane itself to give up their textures, so this has to happen while the
    // plane still exists.
    for (auto& pass : passes)
        pass->destroyTexture (*this);
}

int SourcePlane::getLiveCount() noexcept
{
    return source_plane::liveCount.load();
}

const FxPass* SourcePlane::getChainPass (int pass) const
{
    return isPass (pass) ? passes[(size_t) pass].get() : nullptr;
}

// FX index 0 is the plane's own model; index 1 is fxChain[0], index 2 is fxChain[1], up to
// maxFxIndex. Other indices give null.
FxModel* SourcePlane::getChainFx (int fxIndex) const
{
    if (fxIndex == 0)
        return currentFx;
    return fxIndex > 0 && fxIndex <= maxFxIndex ? fxChain[(size_t) fxIndex - 1] : nullptr;
}

int SourcePlane::passOfTarget (const Ogre::RenderTarget* target) const
{
    for (int i = 0; i < numPasses; ++i)
        if (target != nullptr && passes[(size_t) i]->getTarget() == target)
            return i;
    return -1;
}

// ---- FX models ----------------------------------------------------------------------------------

void SourcePlane::applyFx (int fxIndex, FxModel* model, bool shaderChanged, bool parametersChanged, bool clockChanged,
                           bool audioChanged)
{
    // Only the pointer is stored, so the model must live for as long as it stays in its slot. A
    // null model empties the slot, which refreshFx then skips. An index out of range changes
    // nothing and causes no refresh.
    if (fxIndex == 0)
        currentFx = model;
    else if (fxIndex > 0 && fxIndex <= maxFxIndex)
        fxChain[(size_t) fxIndex - 1] = model;
    else
        return;
    refreshFx (shaderChanged, parametersChanged, clockChanged, audioChanged);
}

// Goes over every held model, not just the one that changed. The flags limit what is sent again,
// though an active chain model's own named parameters are sent each time.
void SourcePlane::refreshFx (bool shader, bool parameters, bool clock, bool audio)
{
    if (currentFx != nullptr)
        applyFxModel (currentFx, shader, parameters, clock, audio);
    for (int i = 0; i < maxFxIndex; ++i)
        if (auto* model = fxChain[(size_t) i])
            applyChainFx (i, model, shader, parameters, clock, audio);
}

void SourcePlane::applyChainFx (int pass, FxModel* model, bool shader, bool parameters, bool clock, bool audio)
{
    if (! isPass (pass) || model == nullptr)
        return;
    // Only an active model's pass holds a texture: one turned on for every refresh of a held
    // inactive model would be made and given up again with each.
    setPassActive (pass, model->isActive());
    if (model->isActive())
    {
        // The shader goes first, so that the values below land on the program now in use.
        if (shader)
            setChainFx (pass, model->getUri (true));
        if (parameters)
        {
            setChainParameter (pass, "intensity", (float) model->getX (true));
            setChainParameter (pass, "parameter", (float) model->getY (true));
        }
        if (clock)
        {
            setChainParameter (pass, "barClock", (float) model->getBarClock (true));
            setChainParameter (pass, "cycleClock", (float) model->getCycleClock (true));
        }
        if (audio)
            setChainParameter (pass, "audioEnergy", (float) model->getAudioEnergy (true));
        // Sent after the shared values, so a model parameter called "intensity" replaces the one
        // set above.
        for (int i = 0; i < model->getParameterCount(); ++i)
            setChainParameter (pass, model->getParameterName (i), model->getParameterValue (i));
    }
    else
    {
        if (shader)
        {
            // An inactive model's pass falls back to the neutral shader, and only when the shader
            // is refreshed; its parameters and clocks are not sent.
            setChainShader (pass, neutralShader, false);
            setChainAddressing (pass, source_plane::borderAddressing);
        }
        setMaterialName (materialName, false);
    }
    refreshTextureRatios();
}

// ---- passes -------------------------------------------------------------------------------------

void SourcePlane::setChainFx (int pass, const std::string& fxUri)
{
    if (! isPass (pass))
        return;
    auto* own = getPass();
    // Units count from 0, so with eleven present the one removed is number 10, the eleventh.
    if (own->getNumTextureUnitStates() > source_plane::maxOwnUnits)
        own->removeTextureUnitState (source_plane::maxOwnUnits);
    const auto uri = FxUri::parse (fxUri);
    auto& chained = *passes[(size_t) pass];
    // A uri that names a user shader file loads that file; any other names a program, and the pass
    // then forgets the user shader it had.
    if (const auto file = FxPass::userShaderFileOf (fxUri))
        chained.setUserShader (*file);
    else
    {
        setChainShader (pass, uri.shader, false);
        chained.forgetUserShader();
    }
    setAllTextureAddressing (source_plane::borderAddressing);
    chained.setFxImage (source_plane::fxImageOf (uri)); // first: the addressing asked for is its unit's too
    for (const auto& [key, value] : uri.parameters)
    {
        // Every key except the addressing mode and the image is taken as a shader parameter. Its
        // text is read as a number: "0.5" gives 0.5, and text that doesn't start with a number
        // gives 0.
        if (key == "textureAddressingMode")
            setChainAddressingByName (pass, value);
        else if (key != "texture")
            setChainParameter (pass, key, juce::String (juce::CharPointer_UTF8 (value.c_str())).getFloatValue());
    }
}

void SourcePlane::setChainShader (int pass, const std::string& programName, bool force)
{
    if (isPass (pass))
        passes[(size_t) pass]->setShader (programName, force);
}

void SourcePlane::setChainParameter (int pass, const std::string& parameterName, float value)
{
    if (isPass (pass))
        passes[(size_t) pass]->setParameter (parameterName, value);
}

void SourcePlane::setChainAddressing (int pass, int mode)
{
    if (isPass (pass))
        passes[(size_t) pass]->setAddressing (mode);
}

void SourcePlane::setChainAddressingByName (int pass, const std::string& modeName)
{
    // The index is the mode number, so "Clamp" is 2. Matching is by exact case, and an unknown
    // name leaves the addressing as it was.
    const char* names[] = { "Wrap", "Mirror", "Clamp", "Border" };
    for (int mode = 0; mode < 4; ++mode)
        if (modeName == names[mode])
            setChainAddressing (pass, mode);
}

void SourcePlane::setPassActive (int pass, bool active)
{
    // Returning when nothing changes matters because each refresh comes through here; the texture
    // is made or given up only on a real switch.
    if (! isPass (pass) || passes[(size_t) pass]->isActive() == active)
        return;
    passes[(size_t) pass]->setActive (active, *this);
    // The texture a pass is given as it turns on must be drawn before the later passes that
    // read it, or they would show the frame before.
    for (int later = pass + 1; active && later < numPasses; ++later)
        passes[(size_t) later]->drawAfterTexturesMadeBefore();
}

bool SourcePlane::reloadChangedFx()
{
    bool reloaded = false;
    // The reload stands left of the || so that it runs for each pass; the other way round, the
    // first success would skip the rest.
    for (auto& pass : passes)
        reloaded = pass->reloadChangedUserShader() || reloaded;
    if (reloaded) // the new program starts from its defaults
        refreshFx (false, true, true, true);
    return reloaded;
}

bool SourcePlane::isPassActive (int pass) const
{
    return isPass (pass) && passes[(size_t) pass]->isActive();
}

void SourcePlane::resizeFxTextures (int width, int height)
{
    // The passes draw with the camera of the viewport the plane is shown in, so without one no
    // texture is resized.
    auto* camera = viewport != nullptr ? viewport->getCamera() : nullptr;
    if (camera == nullptr || width < 1 || height < 1)
        return;
    for (auto& pass : passes)
        pass->resize (width, height, *camera, *this);
}

// ---- inputs -------------------------------------------------------------------------------------

std::pair<int, int> SourcePlane::largestInputSize (int width, int height) const
{
    auto* own = getPass();
    for (unsigned short i = 0; i < own->getNumTextureUnitStates(); ++i)
    {
        const auto texture = own->getTextureUnitState (i)->_getTexturePtr();
        if (texture != nullptr && texture->isLoaded())
        {
            width = std::max (width, (int) texture->getWidth());
            height = std::max (height, (int) texture->getHeight());
        }
    }
    return { width, height };
}

void SourcePlane::createInputTexture (Ogre::Camera* camera, int input, int width, int height, bool force)
{
    // The base goes first, so that the texture it makes is among the inputs measured below.
    Plane::createInputTexture (camera, input, width, height, force);
    auto* cameraViewport = camera != nullptr ? camera->getViewport() : nullptr;
    if ((width < 1 || height < 1) && cameraViewport != nullptr)
    {
        width = cameraViewport->getActualWidth();
        height = cameraViewport->getActualHeight();
    }
    // Without a camera viewport a negative size can get this far; it counts as 0 and the other
    // inputs decide.
    const auto [w, h] = largestInputSize (std::max (0, width), std::max (0, height));
    resizeChain (w, h);
}

void SourcePlane::setInputTexture (const std::string& textureName, int input, int filtering)
{
    Plane::setInputTexture (textureName, input, filtering);
    setChainAddressing (input, source_plane::borderAddressing);
    const auto texture = Ogre::TextureManager::getSingleton().getByName (textureName, "General");
    // A name not found in the "General" group counts as 0 × 0, so the chain still follows the
    // inputs that are loaded.
    const auto [w, h] = largestInputSize (texture != nullptr ? (int) texture->getWidth() : 0,
                                          texture != nullptr ? (int) texture->getHeight() : 0);
    resizeChain (w, h);
}

void SourcePlane::resizeChain (int width, int height)
{
    if (width < 1 || height < 1)
        return;
    if (viewport != nullptr)
    {
        // The chain is at least as large as the viewport: inputs of 640 × 480 in a 1280 × 720
        // viewport give passes of 1280 × 720.
        width = std::max (width, viewport->getActualWidth());
        height = std::max (height, viewport->getActualHeight());
    }
    resizeFxTextures (width, height);
}

void SourcePlane::viewportDimensionsChanged (Ogre::Viewport* changed)
{
    Plane::viewportDimensionsChanged (changed);
    if (changed != nullptr && changed == viewport)
    {
        // Starts from 0 × 0, so with no loaded input resizeChain returns early and the passes keep
        // their size.
        const auto [w, h] = largestInputSize (0, 0);
        resizeChain (w, h);
    }
}

// ---- drawing ------------------------------------------------------------------------------------

void SourcePlane::preRenderTargetUpdate (const Ogre::RenderTargetEvent& event)
{
    // While a pass's target is drawn the plane wears its own material; postRenderTargetUpdate puts
    // passMaterial (0) back. Targets that belong to no pass leave the material alone, so both
    // callbacks must use the same test.
    if (passOfTarget (event.source) != -1)
        setMaterialName (materialName, false);
}

void SourcePlane::postRenderTargetUpdate (const Ogre::RenderTargetEvent& event)
{
    if (passOfTarget (event.source) != -1)
        setMaterialName (passMaterial (0), true);
}

} // namespace video
