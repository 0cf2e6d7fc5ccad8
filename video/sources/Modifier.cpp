/*
 * Drives one Ogre material pass: its input textures and their transforms, its fragment program and
 * the values that program reads. Values do not carry over to another program, so progress,
 * intensity, parameter and the input alphas are remembered here and setShader sends them again,
 * with -1 standing for nothing to send. applyFxModel passes a model's changes to setFx and
 * setParameter; setFx parses a URI, picks the program through setShader and applies the URI's
 * keys. A behaviour takes progress over and blinks it between 0 and 1 from updateBehaviour, which
 * has to be called regularly, as does updateSmoothedParameter for a gliding value.
 */
#include "video/sources/Modifier.h"

#include "video/core/VideoTextureManager.h"
#include "video/sources/FxModel.h"
#include "video/sources/FxUri.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreControllerManager.h>
#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/OgreViewport.h>

#include <atomic>
#include <cmath>

namespace video
{

namespace modifier
{
std::atomic<int> liveCount { 0 };

constexpr const char* group = "General";

Ogre::TextureUnitState* unitAt (Ogre::Pass& pass, int index)
{
    // Null for an index without a unit, which is how callers notice an input that has no texture
    // yet.
    return index >= 0 && index < (int) pass.getNumTextureUnitStates() ? pass.getTextureUnitState ((unsigned short) index) : nullptr;
}

void setBorder (Ogre::TextureUnitState& unit)
{
    unit.setTextureAddressingMode (Ogre::TextureUnitState::TAM_BORDER);
}

/** What a shader needs to blend a unit clamped to its edge into the border's black as a border
    would: the texture's size in texels and the border's share of the edge texels, half of them
    under a linear filter. Nothing to blend for a unit with a border of its own or a point filter,
    which never reads the border inside the picture. */
Ogre::Vector3 fringeOf (const Ogre::TextureUnitState& unit, const Ogre::Texture& texture)
{
    // Both axes must be clamped and the magnifying filter must be other than point. A clamped,
    // linearly filtered texture of 1920 by 1080 gives (1920, 1080, 0.5); one with a border gives
    // zero.
    const auto& modes = unit.getTextureAddressingMode();
    const bool clamped = modes.u == Ogre::TextureUnitState::TAM_CLAMP && modes.v == Ogre::TextureUnitState::TAM_CLAMP;
    const bool linear = unit.getTextureFiltering (Ogre::FT_MAG) != Ogre::FO_POINT;
    if (! clamped || ! linear)
        return Ogre::Vector3::ZERO;
    return Ogre::Vector3 ((float) texture.getWidth(), (float) texture.getHeight(), 0.5f);
}

Modifier::Behaviour behaviourNamed (const std::string& value)
{
    if (value == "strobe")
        return Modifier::Behaviour::strobe;
    if (value == "strobe-inverse")
        return Modifier::Behaviour::strobeInverse;
    // An unknown name counts as no behaviour.
    return value == "subliminal" ? Modifier::Behaviour::subliminal : Modifier::Behaviour::none;
}

/** Whole milliseconds, truncated; the duty value is a float, so 0.2 must not give 399.99 and so 399. */
juce::int64 wholeMs (double ms)
{
    return (juce::int64) (ms + 1.0e-4);
}

/** How long the behaviour stays off and on for the duty value v (0 < v < 1). */
std::pair<juce::int64, juce::int64> offAndOnTimes (Modifier::Behaviour kind, float v, juce::int64 period)
{
    const double p = (double) period;
    if (kind == Modifier::Behaviour::subliminal)
    {
        // The on time is the rest of the period, so the two add up to it exactly even after the
        // truncation. With v at 0.25 and a period of 1000 the picture is off for 750 ms and on for
        // 250.
        const auto off = wholeMs (p * (1.0 - v));
        return { off, period - off };
    }
    // The sine climbs from 0 to 1 at v 0.5 and falls back, so strobe is fastest in the middle of
    // the range and strobe-inverse slowest there. At v 0.5 with a period of 1000, strobe gives 0
    // ms, a flip at each update that falls in a later millisecond, and strobe-inverse gives 1000
    // ms.
    const double s = std::sin (v * juce::MathConstants<double>::pi);
    const auto both = wholeMs (kind == Modifier::Behaviour::strobe ? (1.0 - s) * p : s * p);
    return { both, both };
}
} // namespace modifier

Modifier::Modifier (const std::string& modifierName) : name (modifierName)
{
    modifier::liveCount.fetch_add (1);
    scales.fill (Ogre::Vector2 (1.0f, 1.0f));
    zooms.fill (1.0f);
    rotations.fill (Ogre::Radian (0.0f));
    lastSwitch = currentTimeMs();
    // This creates the material and its pass, which setShader needs, so it has to run first. A
    // derived class's override does not run from here.
    Modifier::reset();
    setShader (neutralShader);
}

Modifier::~Modifier()
{
    modifier::liveCount.fetch_sub (1);
    // The units let go of the input textures before those are removed.
    pass->removeAllTextureUnitStates();
    for (int input = 0; input < numInputs; ++input)
        forgetInputTexture (input);
    material->unload();
    // The manager holds its own reference under this name, and a later plane of the same name
    // could not create its material while it is there.
    Ogre::MaterialManager::getSingleton().remove (material);
}

int Modifier::getLiveCount() noexcept
{
    return modifier::liveCount.load();
}

juce::int64 Modifier::currentTimeMs() const
{
    return juce::Time::currentTimeMillis();
}

void Modifier::addListener (Listener* listener)
{
    // A listener is held once however often it is added, so one removal is enough.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void Modifier::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void Modifier::notifyListeners()
{
    // Last registered first; a listener may remove itself meanwhile.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->modifierChanged (this);
}

void Modifier::reset()
{
    // The material is created by the first call and kept by later ones, along with its program.
    // The transforms, ratio modes and behaviour also stay as they are.
    if (material == nullptr)
    {
        material = Ogre::MaterialManager::getSingleton().create (name, modifier::group);
        pass = material->getTechnique (0)->getPass (0);
    }
    pass->setDepthCheckEnabled (false);
    pass->setDepthWriteEnabled (false);
    pass->setLightingEnabled (false);
    pass->removeAllTextureUnitStates();
    // The FX unit went with the others; with an old index setFx would remove whichever unit had
    // taken its place.
    fxTextureUnit = -1;
    progress = -1.0f;
    inputVisible.fill (true);
    inputMuted.fill (false);
    inputAlphas.fill (1.0f);
    intensity = -1.0f;
    parameter = -1.0f;
}

template <typename Value>
void Modifier::send (const std::string& parameterName, const Value& value)
{
    // Without a program the value goes nowhere, so whatever must survive until there is one has to
    // be remembered by the caller.
    if (! pass->hasFragmentProgram())
        return;
    auto parameters = pass->getFragmentProgramParameters();
    // Programs declare different constants, and Ogre throws for a name the program lacks unless
    // told to ignore it.
    parameters->setIgnoreMissingParams (true);
    parameters->setNamedConstant (parameterName, value);
    pass->setFragmentProgramParameters (parameters);
    // A mix's vertex program takes what it declares too (the inputs' ratios).
    if (pass->hasVertexProgram())
    {
        auto vertexParameters = pass->getVertexProgramParameters();
        vertexParameters->setIgnoreMissingParams (true);
        vertexParameters->setNamedConstant (parameterName, value);
    }
}

std::string Modifier::inputParameter (const char* prefix, int input)
{
    // Inputs are lettered in the shaders: prefix "alpha" with input 2 gives "alphaC".
    return std::string (prefix) + (char) ('A' + input);
}

bool Modifier::updateBehaviour()
{
    if (behaviour == Behaviour::none)
        return false;
    const auto now = currentTimeMs();
    const int before = behaviourState;
    // At exactly 0 or 1 the state is held and nothing blinks; offAndOnTimes is only meant for
    // values between them.
    if (behaviourValue == 0.0f || behaviourValue == 1.0f)
        behaviourState = (int) behaviourValue;
    else
    {
        const auto [off, on] = modifier::offAndOnTimes (behaviour, behaviourValue, behaviourPeriodMs);
        if (now > lastSwitch + (behaviourState == 0 ? off : on))
        {
            behaviourState = 1 - behaviourState;
            // The next interval counts from this call and not from the moment the flip was due, so
            // a late update shifts the rhythm and is not followed by a burst of quick flips.
            lastSwitch = now;
        }
    }
    if (behaviourState == before)
        return false;
    // Forced, because setParameter holds back ordinary values while a behaviour runs. Not
    // remembered, because the 0 or 1 would overwrite progress and the duty value with it.
    setParameter ("progress", (float) behaviourState, false, true);
    return true;
}

void Modifier::setRatioMode (int mode, int input)
{
    // Input -1 stands for all inputs at once; other indexes out of range are ignored.
    if (input == -1)
        ratioModes.fill (mode);
    else if (isInput (input))
        ratioModes[(size_t) input] = mode;
}

int Modifier::getRatioMode (int input) const
{
    return isInput (input) ? ratioModes[(size_t) input] : 0;
}

void Modifier::setSourceAspect (bool enabled, float aspect)
{
    sourceAspectEnabled = enabled;
    sourceAspect = aspect;
}

void Modifier::forgetInputTexture (int input)
{
    // The index is not checked here, so callers pass a valid one. The render target belongs to the
    // texture, which is why its pointer is cleared along with it.
    auto& texture = inputTextures[(size_t) input];
    if (texture != nullptr)
        VideoTextureManager::getInstance().removeTexture (texture->getName());
    texture.reset();
    inputRenderTargets[(size_t) input] = nullptr;
}

void Modifier::createInputTexture (Ogre::Camera* camera, int input, int width, int height, bool force)
{
    if (! isInput (input) || camera == nullptr)
        return;
    if (auto* viewport = camera->getViewport())
    {
        // A size of -1 takes the viewport's. If the camera has no viewport it stays -1, and the
        // check below ends the call with the old texture still in place.
        width = width == -1 ? viewport->getActualWidth() : width;
        height = height == -1 ? viewport->getActualHeight() : height;
    }
    if (width < 1 || height < 1)
        return;
    auto& texture = inputTextures[(size_t) input];
    // A texture of the right size is kept together with the camera it was made for; force is
    // needed to render the input through another camera at the same size.
    if (texture != nullptr && ! force && (int) texture->getWidth() == width && (int) texture->getHeight() == height)
        return;

    const auto textureName = name + std::to_string (input);
    auto& textures = Ogre::TextureManager::getSingleton();
    // A texture under this name that is not the one held here would make createManual fail, so it
    // is removed first. forgetInputTexture only handles the one held.
    if (textures.resourceExists (textureName, modifier::group) && (texture == nullptr || texture->getName() != textureName))
        VideoTextureManager::getInstance().removeTexture (textureName);
    forgetInputTexture (input);
    texture = textures.createManual (textureName, modifier::group, Ogre::TEX_TYPE_2D, (Ogre::uint) width,
                                     (Ogre::uint) height, 1, 0, Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
    auto* target = texture->getBuffer()->getRenderTarget();
    inputRenderTargets[(size_t) input] = target;
    auto* viewport = target->addViewport (camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    viewport->setClearEveryFrame (true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    // Cleared at once, so the input shows black and not undefined memory if it is drawn before its
    // first update.
    viewport->clear (Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL, Ogre::ColourValue::Black, 1.0f, 0);
    viewport->setOverlaysEnabled (false);
    // Filtering 1 is Ogre's bilinear filter.
    setInputTexture (textureName, input, 1);
}

void Modifier::setInputTexture (const std::string& textureName, int input, int filtering)
{
    if (! isInput (input))
        return;
    // A unit's index is its input's index, so the gaps are filled: input 2 on an empty pass
    // creates units 0, 1 and 2, the first two without a texture.
    while (pass->getNumTextureUnitStates() <= (unsigned short) input)
        modifier::setBorder (*pass->createTextureUnitState());
    auto& unit = *pass->getTextureUnitState ((unsigned short) input);
    unit.setTextureName (textureName, Ogre::TEX_TYPE_2D);
    modifier::setBorder (unit);
    unit.setTextureFiltering ((Ogre::TextureFilterOptions) juce::jlimit (0, 3, filtering));
    // The scale does not carry over to the new texture, whereas zoom, rotation and scroll do;
    // applyTransform puts them on the unit, which may be new.
    scales[(size_t) input] = Ogre::Vector2 (1.0f, 1.0f);
    applyTransform (input);
    notifyListeners();
}

void Modifier::applyTransform (int input)
{
    // Without a unit the stored values simply wait, as setInputTexture calls this again once it
    // has made one.
    if (auto* unit = modifier::unitAt (*pass, input))
    {
        const auto i = (size_t) input;
        // Zoom multiplies both axes of the scale: zoom 0.5 with a scale of (1, 0.75) gives (0.5,
        // 0.375).
        unit->setTextureScale (zooms[i] * scales[i].x, zooms[i] * scales[i].y);
        unit->setTextureRotate (rotations[i]);
        unit->setTextureScroll (scrollUs[i], scrollVs[i]);
    }
}

void Modifier::setInputVisible (int input, bool visible)
{
    if (! isInput (input) || inputVisible[(size_t) input] == visible)
        return;
    inputVisible[(size_t) input] = visible;
    // The zero is sent without touching inputAlphas, so the former opacity is there to return to.
    // It returns only if the input is not muted as well; the -1 below asks for the remembered
    // alpha.
    if (! visible)
        send (inputParameter ("alpha", input), 0.0f);
    else if (! inputMuted[(size_t) input])
        applyInputAlpha (input, -1.0f, false);
}

void Modifier::setInputMuted (int input, bool muted)
{
    if (! isInput (input) || inputMuted[(size_t) input] == muted)
        return;
    inputMuted[(size_t) input] = muted;
    // Muting and hiding are independent, and an input shows only when neither holds: one unmuted
    // while hidden stays at zero until setInputVisible shows it.
    if (muted)
        send (inputParameter ("alpha", input), 0.0f);
    else if (inputVisible[(size_t) input])
        applyInputAlpha (input, -1.0f, false);
}

void Modifier::setInputAlpha (int input, float alpha)
{
    applyInputAlpha (input, alpha, true);
}

void Modifier::applyInputAlpha (int input, float alpha, bool remember)
{
    if (! isInput (input))
        return;
    const auto i = (size_t) input;
    // An alpha of -1 means the remembered one; if that is -1 too there is nothing to send.
    const float used = alpha == -1.0f ? inputAlphas[i] : alpha;
    if (used == -1.0f)
        return;
    // A hidden or muted input takes only a zero, which cannot make it appear. If 0.7 is set with
    // remember while it is muted, the value is stored below and sent on unmuting.
    if ((inputVisible[i] && ! inputMuted[i]) || used == 0.0f)
        send (inputParameter ("alpha", input), used);
    if (remember)
        inputAlphas[i] = used;
}

float Modifier::getInputAlpha (int input) const
{
    return isInput (input) ? inputAlphas[(size_t) input] : -1.0f;
}

std::string Modifier::getInputTextureName (int input) const
{
    const auto* unit = modifier::unitAt (*pass, input);
    return unit != nullptr ? unit->getTextureName() : std::string();
}

void Modifier::setInputTransform (int input, float zoom, float scrollU, float scrollV)
{
    if (! isInput (input))
        return;
    zooms[(size_t) input] = zoom;
    scrollUs[(size_t) input] = scrollU;
    scrollVs[(size_t) input] = scrollV;
    applyTransform (input);
}

// These getters answer an index out of range with the neutral value: zoom 1, scale 1 by 1, no
// rotation and no scroll.
float Modifier::getInputZoom (int input) const { return isInput (input) ? zooms[(size_t) input] : 1.0f; }
Ogre::Vector2 Modifier::getInputScale (int input) const { return isInput (input) ? scales[(size_t) input] : Ogre::Vector2 (1.0f, 1.0f); }
Ogre::Radian Modifier::getInputRotation (int input) const { return isInput (input) ? rotations[(size_t) input] : Ogre::Radian (0.0f); }
float Modifier::getInputScrollU (int input) const { return isInput (input) ? scrollUs[(size_t) input] : 0.0f; }
float Modifier::getInputScrollV (int input) const { return isInput (input) ? scrollVs[(size_t) input] : 0.0f; }

void Modifier::setInputZoom (int input, float zoom)
{
    if (isInput (input))
    {
        zooms[(size_t) input] = zoom;
        applyTransform (input);
    }
}

void Modifier::setInputScale (int input, Ogre::Vector2 scale)
{
    if (isInput (input))
    {
        scales[(size_t) input] = scale;
        applyTransform (input);
    }
}

void Modifier::setInputRotation (int input, Ogre::Radian rotation)
{
    if (isInput (input))
    {
        rotations[(size_t) input] = rotation;
        applyTransform (input);
    }
}

void Modifier::setInputScrollU (int input, float scroll)
{
    if (isInput (input))
    {
        scrollUs[(size_t) input] = scroll;
        applyTransform (input);
    }
}

void Modifier::setInputScrollV (int input, float scroll)
{
    if (isInput (input))
    {
        scrollVs[(size_t) input] = scroll;
        applyTransform (input);
    }
}

void Modifier::setInputScrollAnimation (int input, float uSpeed, float vSpeed)
{
    // The speeds are held by Ogre's unit and not stored here, so they are dropped when there is no
    // unit and lost when it is removed.
    if (auto* unit = isInput (input) ? modifier::unitAt (*pass, input) : nullptr)
        unit->setScrollAnimation (uSpeed, vSpeed);
}

void Modifier::applyFxModel (FxModel* model, bool shader, bool parameters, bool clock, bool audio)
{
    setActive (true);
    if (model != nullptr && model->isActive())
    {
        // The program comes first, as the values below are sent to whichever program is in place.
        if (shader)
            setFx (model->getUri (true));
        if (parameters)
        {
            setParameter ("intensity", (float) model->getX (true), true, false);
            setParameter ("parameter", (float) model->getY (true), true, false);
        }
        if (clock)
        {
            setParameter ("barClock", (float) model->getBarClock (true), true, false);
            setParameter ("cycleClock", (float) model->getCycleClock (true), true, false);
        }
        if (audio)
            setParameter ("audioEnergy", (float) model->getAudioEnergy (true), true, false);
        // The model's own parameters are sent on each call while it is active, whatever the flags
        // say.
        for (int i = 0; i < model->getParameterCount(); ++i)
            setParameter (model->getParameterName (i), model->getParameterValue (i), true, false);
    }
    else if (shader)
        setShader (neutralShader);
    // Done on each call, since a texture may have loaded or been replaced since the last one.
    refreshTextureRatios();
}

bool Modifier::setShader (const std::string& programName)
{
    // False means the program was already running and nothing was sent again.
    if (pass->hasFragmentProgram() && pass->getFragmentProgramName() == programName)
        return false;
    if (pass->hasFragmentProgram())
        pass->getFragmentProgramParameters()->clearAutoConstants();
    pass->setFragmentProgram (programName, true);
    // Mode 3 is the border, so the addressing an earlier FX asked for does not outlive its
    // program.
    setAllTextureAddressing (3);
    if (pass->hasFragmentProgram())
    {
        // The moment of the change, from Ogre's own clock, so a shader can tell how long it has
        // been running.
        setParameter ("fxStartTime", Ogre::ControllerManager::getSingleton().getElapsedTime(), true, false);
        // While a behaviour runs, progress is its duty value and not what the shader should show.
        if (progress != -1.0f && ! hasBehaviour())
            setParameter ("progress", progress, true, false);
        if (intensity != -1.0f)
            setParameter ("intensity", intensity, true, false);
        if (parameter != -1.0f)
            setParameter ("parameter", parameter, true, false);
        for (int input = 0; input < numInputs; ++input)
        {
            const auto i = (size_t) input;
            // These go straight through send, so the zero is not remembered as the input's opacity
            // and a behaviour does not hold the alphas back.
            if (! inputVisible[i] || inputMuted[i])
                send (inputParameter ("alpha", input), 0.0f);
            else if (inputAlphas[i] != -1.0f)
                send (inputParameter ("alpha", input), inputAlphas[i]);
        }
    }
    // The ratios and fringes are constants of the program too, so a new one needs them sent.
    refreshTextureRatios();
    return true;
}

void Modifier::setFx (const std::string& fxUri)
{
    // The previous FX's texture is taken off first, or units would pile up with each change of FX.
    if (fxTextureUnit != -1 && fxTextureUnit < (int) pass->getNumTextureUnitStates())
        pass->removeTextureUnitState ((unsigned short) fxTextureUnit);
    fxTextureUnit = -1;

    const auto uri = FxUri::parse (fxUri);
    setShader (uri.shader);
    // setShader returns early when the program stays the same, so the border is restored here as
    // well, before the URI can ask for another mode.
    setAllTextureAddressing (3);
    behaviour = Behaviour::none;

    // Keys act in the order they are iterated. An addressing mode covers the units that exist at
    // that moment, so an FX texture added after it keeps its border.
    for (const auto& [key, value] : uri.parameters)
    {
        if (key == "texture")
        {
            // The first four units are left to the inputs: with one unit in the pass, three empty
            // ones are added and the FX texture becomes unit 4.
            while (pass->getNumTextureUnitStates() < 4)
                pass->createTextureUnitState();
            auto* unit = pass->createTextureUnitState();
            modifier::setBorder (*unit);
            fxTextureUnit = (int) pass->getNumTextureUnitStates() - 1;
            unit->setTextureName (value, Ogre::TEX_TYPE_2D);
        }
        else if (key == "time")
        {
            // Bound as an automatic constant, so Ogre keeps it up to date and no call here has to
            // send it.
            if (pass->hasFragmentProgram())
                pass->getFragmentProgramParameters()->setNamedAutoConstantReal ("time", Ogre::GpuProgramParameters::ACT_TIME, 1.0f);
        }
        else if (key == "textureAddressingMode")
            setTextureAddressingByName (value);
        else if (key == "behaviour")
        {
            behaviour = modifier::behaviourNamed (value);
            if (behaviour != Behaviour::none)
            {
                // The blinking starts with the progress last remembered as its duty value; later
                // changes of progress reach it through setParameter.
                behaviourValue = progress;
                lastSwitch = currentTimeMs(); // the blinking starts from now
            }
        }
        else
            setParameter (key, juce::String (juce::CharPointer_UTF8 (value.c_str())).getFloatValue(), true, false);
    }
}

void Modifier::setParameter (const std::string& parameterName, Ogre::Vector2 value)
{
    send (parameterName, value);
}

void Modifier::setParameter (const std::string& parameterName, Ogre::Vector3 value)
{
    send (parameterName, value);
}

void Modifier::setParameter (const std::string& parameterName, int value)
{
    send (parameterName, value);
}

void Modifier::setParameter (const std::string& parameterName, float value, bool remember, bool force)
{
    // Under a behaviour only forced values reach the program, though the others are still
    // remembered below.
    if (! hasBehaviour() || force)
        send (parameterName, value);
    if (! remember)
        return;
    // Values under other names are sent but not kept, so they do not come back after a change of
    // program. An alpha name is "alpha" and one letter: "alphaC" goes to input 2.
    if (parameterName == "progress")
    {
        progress = value;
        if (hasBehaviour())
            behaviourValue = value;
    }
    else if (parameterName == "intensity")
        intensity = value;
    else if (parameterName == "parameter")
        parameter = value;
    else if (parameterName.size() == 6 && parameterName.rfind ("alpha", 0) == 0 && isInput (parameterName[5] - 'A'))
        inputAlphas[(size_t) (parameterName[5] - 'A')] = value;
}

void Modifier::setSmoothedParameter (const std::string& parameterName, float target)
{
    // The first call takes the name and starts at the target itself, so the step comes out as 0
    // and updateSmoothedParameter has nothing to do until a different target arrives.
    if (! smoothingActive)
    {
        smoothCurrent = target;
        smoothedName = parameterName;
        smoothingActive = true;
    }
    smoothTarget = target;
    const float d = target - smoothCurrent;
    // A start from rest or a change of direction takes a third of the way per update, and a
    // further target in the same direction a tenth. From 0 to 0.9 the step is 0.3; if the target
    // then moves from 0.9 to 1.5, it is 0.06.
    smoothStep = (d > 0.0f && smoothStep > 0.0f) || (d < 0.0f && smoothStep < 0.0f) ? d / 10.0f : d / 3.0f;
}

void Modifier::updateSmoothedParameter()
{
    if (! smoothingActive || smoothStep == 0.0f || smoothTarget == smoothCurrent)
        return;
    // The limit stops an overshoot and lands exactly on the target, which the equality test above
    // relies on to end the glide: 0.8 with a step of 0.3 towards 0.9 gives 0.9.
    smoothCurrent = smoothStep > 0.0f ? std::min (smoothTarget, smoothCurrent + smoothStep)
                                      : std::max (smoothTarget, smoothCurrent + smoothStep);
    setParameter (smoothedName, smoothCurrent, true, false);
}

void Modifier::refreshTextureRatios()
{
    // Inputs without a unit or a loaded texture are passed over, as their size is not known yet.
    for (int input = 0; input < numInputs; ++input)
        if (auto* unit = modifier::unitAt (*pass, input))
            if (const auto texture = unit->_getTexturePtr(); texture != nullptr && texture->isLoaded())
            {
                setParameter (inputParameter ("textureRatio", input),
                              Ogre::Vector3 (getTextureRatioX (input), getTextureRatioY (input), 1.0f));
                // A zero fringe is sent too, so that a program stops blending the edge once the
                // unit has a border or a point filter.
                setParameter (inputParameter ("textureFringe", input), modifier::fringeOf (*unit, *texture));
            }
}

void Modifier::setAllTextureAddressing (int mode)
{
    // An unknown mode leaves the addressing as it is.
    if (mode < 0 || mode > 3)
        return;
    const Ogre::TextureAddressingMode modes[] = { Ogre::TextureUnitState::TAM_WRAP, Ogre::TextureUnitState::TAM_MIRROR,
                                                  Ogre::TextureUnitState::TAM_CLAMP, Ogre::TextureUnitState::TAM_BORDER };
    for (unsigned short i = 0; i < pass->getNumTextureUnitStates(); ++i)
        pass->getTextureUnitState (i)->setTextureAddressingMode (modes[mode]);
}

void Modifier::setTextureAddressingByName (const std::string& modeName)
{
    // A name's index is the mode number, so this list must keep the order of the table in
    // setAllTextureAddressing. Names match by exact case, and an unknown one changes nothing.
    const char* names[] = { "Wrap", "Mirror", "Clamp", "Border" };
    for (int mode = 0; mode < 4; ++mode)
        if (modeName == names[mode])
            setAllTextureAddressing (mode);
}

} // namespace video
