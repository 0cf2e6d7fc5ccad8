#include "video/sources/MixerPlane.h"

#include "video/core/ResourceArchive.h"
#include "video/core/ShaderText.h"
#include "video/sources/FxModel.h"
#include "video/sources/MixerVariantWarmUp.h"
#include "video/sources/PictureControlVariant.h"

#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreMaterial.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderTarget.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/OgreViewport.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <optional>
#include <utility>

namespace video
{

namespace mixer_plane
{
std::atomic<int> liveCount { 0 };

/** The values a fresh mixer starts from: one cell, untouched picture, the picture's own corners. */
const std::map<std::string, float>& startingValues()
{
    static const std::map<std::string, float> values {
        { "inputXCount", 1.0f },  { "inputYCount", 1.0f },    { "alphaM", 1.0f },       { "hueM", 1.0f },
        { "contrastM", 1.0f },    { "brightnessM", 1.0f },    { "saturationM", 1.0f },  { "perspectiveX0", 0.0f },
        { "perspectiveX1", 1.0f }, { "perspectiveX2", 1.0f }, { "perspectiveX3", 0.0f }, { "perspectiveY0", 0.0f },
        { "perspectiveY1", 0.0f }, { "perspectiveY2", 1.0f }, { "perspectiveY3", 1.0f }
    };
    return values;
}

bool startsWith (const std::string& text, const char* prefix)
{
    return text.rfind (prefix, 0) == 0;
}

/** The input a per-input name names ("alphaC": 2, "samplerKeyBIsActive": 1); -1 when the name is
    not prefix + one letter A..J + suffix. */
int inputOf (const std::string& name, const std::string& prefix, const std::string& suffix = {})
{
    if (name.size() != prefix.size() + 1 + suffix.size() || ! startsWith (name, prefix.c_str())
        || name.compare (prefix.size() + 1, suffix.size(), suffix) != 0)
        return -1;
    const int input = name[prefix.size()] - 'A';
    return input >= 0 && input < Modifier::numInputs ? input : -1;
}

/** The value a colour control leaves the picture as it is with. */
const std::map<std::string, float>& neutralColourControls()
{
    static const std::map<std::string, float> neutral { { "hue", 0.0f }, { "contrast", 1.0f }, { "brightness", 1.0f },
                                                        { "saturation", 1.0f } };
    return neutral;
}

bool isColourControl (const std::string& name)
{
    for (const auto& [prefix, neutral] : neutralColourControls())
        if (inputOf (name, prefix) != -1)
            return true;
    return false;
}

bool isKeyActivity (const std::string& name)
{
    return inputOf (name, "samplerKey", "IsActive") != -1;
}

bool isInputActivity (const std::string& name)
{
    return inputOf (name, "sampler", "IsActive") != -1;
}

bool isBlendMode (const std::string& name)
{
    return inputOf (name, "blendMode") != -1;
}

/** Whether a remembered value can change the program: routes and what picks the variant (an
    input's alpha, at zero or not). */
bool picksProgram (const std::string& name)
{
    return startsWith (name, "route") || isKeyActivity (name) || isInputActivity (name) || isColourControl (name)
           || isBlendMode (name) || inputOf (name, "alpha") != -1;
}

/** The numbers of inputs a mix's variant can read, A onwards, fewest first. */
constexpr std::array<int, 4> inputCounts { 1, 2, 4, 8 };

namespace modes = shader_text::blend_modes;

/** The blend modes each input's column blends by, as sets of blend_modes (none for a column laid
    over those below). */
using InputModes = std::array<int, Modifier::numInputs>;

/** What a mix's variant leaves in (see shader_text::mixerVariantName); placed only without keys
    and colours, which have no placed variants. */
struct MixVariant
{
    bool keys = false, colours = false;
    int inputs = 1;
    int blends = modes::none; // the modes compiled in
    bool placed = false;

    std::string suffix() const
    {
        return shader_text::mixerVariantName (keys, colours, inputs, blends, placed && ! keys && ! colours).toStdString();
    }
    bool exists() const { return ! placed || (! keys && ! colours); }
};

/** The fewest inputs a variant reads that take in input (0 for A). */
int inputCountFor (int input)
{
    for (const int count : inputCounts)
        if (input < count)
            return count;
    return inputCounts.back();
}

/** Whether the input can show anything: active, not muted and not at zero opacity (an alpha never
    sent is the program's default, 1). An input that cannot reads as transparent black, which a
    variant that does not read it gives without sampling its texture. */
bool showsInput (int input, const std::map<std::string, float>& remembered, const std::array<bool, Modifier::numInputs>& muted)
{
    const auto valueOf = [&remembered] (const std::string& name, float otherwise) {
        const auto found = remembered.find (name);
        return found != remembered.end() ? found->second : otherwise;
    };
    const auto letter = std::string (1, (char) ('A' + input));
    return valueOf ("sampler" + letter + "IsActive", 0.0f) > 0.5f && ! muted[(size_t) input]
           && ! (valueOf ("alpha" + letter, 1.0f) <= 0.0f);
}

InputModes modesOf (const std::map<std::string, float>& remembered)
{
    InputModes inputModes {};
    for (const auto& [parameterName, value] : remembered)
        if (const int input = inputOf (parameterName, "blendMode"); input != -1)
            inputModes[(size_t) input] = modes::of (value);
    return inputModes;
}

/** The modes of the columns that do not show: those a pad starting there brings into the mix. */
InputModes waitingModesOf (const std::map<std::string, float>& remembered, const std::array<bool, Modifier::numInputs>& muted)
{
    auto waiting = modesOf (remembered);
    for (int input = 0; input < Modifier::numInputs; ++input)
        if (showsInput (input, remembered, muted))
            waiting[(size_t) input] = modes::none;
    return waiting;
}

/** The modes of the inputs, A onwards, before the count. */
int modesBelow (const InputModes& inputModes, int count)
{
    int set = modes::none;
    for (int input = 0; input < count; ++input)
        set |= inputModes[(size_t) input];
    return set;
}

/** The variant the remembered values need: a key active, a colour control off its neutral
    value, as many inputs as reach the last one that shows, the blend modes of the columns that
    show (one that does not reads as transparent black, which leaves those below as they are in
    every mode); placed when inputs show and every one that does lies over the picture (see
    MixerPlane::liesOverThePicture): one that does not reads as transparent black wherever it is
    read. */
MixVariant variantOf (const std::map<std::string, float>& remembered, const std::array<bool, Modifier::numInputs>& muted,
                      const std::function<bool (int)>& liesOverThePicture)
{
    MixVariant variant;
    for (const auto& [parameterName, value] : remembered)
    {
        variant.keys = variant.keys || (isKeyActivity (parameterName) && value > 0.5f);
        for (const auto& [prefix, neutral] : neutralColourControls())
            variant.colours = variant.colours || (inputOf (parameterName, prefix) != -1 && value != neutral);
    }
    const auto inputModes = modesOf (remembered);
    bool anyShows = false, allInPlace = true;
    for (int input = 0; input < inputCounts.back(); ++input)
        if (showsInput (input, remembered, muted))
        {
            variant.inputs = inputCountFor (input);
            variant.blends |= inputModes[(size_t) input];
            anyShows = true;
            allInPlace = allInPlace && liesOverThePicture (input);
        }
    variant.placed = ! variant.keys && ! variant.colours && anyShows && allInPlace;
    return variant;
}

/** Whether the mix blends each column by its mode, and so has a variant for every set of modes;
    the others read no mode and have variants without any, or with all of them. */
bool blendsByModes (const std::string& mix)
{
    return Ogre::HighLevelGpuProgramManager::getSingleton().resourceExists (mix + MixVariant { false, false, 1, modes::add }.suffix(),
                                                                            ResourceArchive::groupName);
}

/** The variant of the mix that draws what the variant does: without modes for a mix that reads
    none; with all of them where the mix has no variant for the set (with keys or colours). */
MixVariant variantForMix (const std::string& mix, MixVariant variant)
{
    if (variant.blends == modes::none || variant.blends == modes::all)
        return variant;
    if (! blendsByModes (mix))
        variant.blends = modes::none;
    else if (! Ogre::HighLevelGpuProgramManager::getSingleton().resourceExists (mix + variant.suffix(), ResourceArchive::groupName))
        variant.blends = modes::all;
    return variant;
}

/** Whether the program is a variant of a mix that has variants: the master mixes, whose inputs
    are placed by their vertex program. */
bool isMasterMix (const std::string& program)
{
    auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    const auto leanest = MixVariant().suffix();
    for (bool keys : { true, false })
        for (bool colours : { true, false })
            for (int inputs : inputCounts)
                for (int blends = modes::none; blends <= modes::all; ++blends)
                    for (bool placed : { false, true })
                    {
                        const auto suffix = MixVariant { keys, colours, inputs, blends, placed }.suffix();
                        if (program.size() > suffix.size() && program.compare (program.size() - suffix.size(), suffix.size(), suffix) == 0
                            && programs.resourceExists (program.substr (0, program.size() - suffix.size()) + leanest,
                                                        ResourceArchive::groupName))
                            return true;
                    }
    return false;
}

/** Whether the variant leaves in all that the needed one does: it draws the same picture, only
    more slowly on a software renderer. */
bool covers (const MixVariant& variant, const MixVariant& needed)
{
    return (variant.keys || ! needed.keys) && (variant.colours || ! needed.colours) && variant.inputs >= needed.inputs
           && (variant.blends & needed.blends) == needed.blends && (! variant.placed || needed.placed);
}

/** How much a variant leaves in, each input read and each of its other parts adding to what each
    pixel costs. */
int weightOf (const MixVariant& variant)
{
    return (int) variant.keys + (int) variant.colours + variant.inputs + std::popcount ((unsigned) variant.blends) + (int) ! variant.placed;
}

/** The variant that leaves everything in: it draws any picture the mix can. */
constexpr MixVariant fullVariant { true, true, inputCounts.back(), modes::all, false };

/** Of the mix's variants that are ready, the leanest that draws the picture the needed one
    draws; none when no ready one does. */
std::optional<std::string> readyVariantFor (const std::string& mix, const MixVariant& needed, const std::set<std::string>& ready)
{
    std::optional<std::string> leanest;
    int leanestWeight = weightOf (fullVariant) + 1;
    for (bool keys : { false, true })
        for (bool colours : { false, true })
            for (int inputs : inputCounts)
                for (int blends = modes::none; blends <= modes::all; ++blends)
                    for (bool placed : { false, true })
                    {
                        const MixVariant variant { keys, colours, inputs, blends, placed };
                        if (! variant.exists() || ! covers (variant, needed) || weightOf (variant) >= leanestWeight)
                            continue;
                        if (auto name = mix + variant.suffix(); ready.count (name) != 0)
                        {
                            leanest = std::move (name);
                            leanestWeight = weightOf (variant);
                        }
                    }
    return leanest;
}

/** The variants one change of what the mix uses away: a key, a colour in or out, the inputs
    leaving the picture's place (a column moved, a smaller picture) or coming to it, and a pad
    starting in a column that does not show: the inputs up to it read (in place, only all eight,
    which draws any number in place) and the blend modes of the columns that wait there blended.
    Each variant compiled stays in the program's memory, the more inputs the more of it. A column
    that stops, or leaves a mode, leaves the variant in use drawing the same picture, until the
    warm-up readies the leaner one. The mode of a column that shows changes the variant only while
    a pad plays, when the warm-up waits: a fuller ready variant draws it until then. */
std::vector<MixVariant> oneChangeFrom (const MixVariant& variant, const InputModes& waiting)
{
    const auto [keys, colours, inputs, blends, placed] = variant;
    const bool canBePlaced = ! keys && ! colours;
    std::vector<MixVariant> next { MixVariant { ! keys, colours, inputs, blends, false }, MixVariant { keys, ! colours, inputs, blends, false } };
    if (canBePlaced)
        next.push_back (MixVariant { keys, colours, inputs, blends, ! placed });
    for (const int more : inputCounts)
    {
        const int starting = blends | modesBelow (waiting, more);
        if (more > inputs || (more == inputs && starting != blends))
            next.push_back (MixVariant { keys, colours, more, starting, placed });
    }
    if (canBePlaced && ! placed && inputs < inputCounts.back()) // pads in place in any columns
        next.push_back (MixVariant { keys, colours, inputCounts.back(), blends | modesBelow (waiting, inputCounts.back()), true });
    return next;
}

/** The names of the mixes that have variants, without a variant's suffix. */
std::vector<std::string> mixesWithVariants()
{
    const auto leanest = MixVariant().suffix();
    std::vector<std::string> mixes;
    for (const auto& [handle, program] : Ogre::HighLevelGpuProgramManager::getSingleton().getResourceIterator())
    {
        const auto& name = program->getName();
        if (program->getGroup() == ResourceArchive::groupName && name.size() > leanest.size()
            && name.compare (name.size() - leanest.size(), leanest.size(), leanest) == 0)
            mixes.push_back (name.substr (0, name.size() - leanest.size()));
    }
    std::sort (mixes.begin(), mixes.end());
    return mixes;
}
} // namespace mixer_plane

MixerPlane::MixerPlane (const std::string& name, Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport,
                        Ogre::Viewport* fullViewport, void* owner, bool routing)
    : SourcePlane (name, sceneManager, viewport, fullViewport, owner), routingEnabled (routing)
{
    mixer_plane::liveCount.fetch_add (1);
    MixerPlane::reset();
}

MixerPlane::~MixerPlane()
{
    mixer_plane::liveCount.fetch_sub (1);
}

int MixerPlane::getLiveCount() noexcept
{
    return mixer_plane::liveCount.load();
}

void MixerPlane::reset()
{
    routes = { -1, 1, -1, 1, 0, 0, 0, 0, 0, 0 };
    remembered = mixer_plane::startingValues();
    rememberedKeyColours.clear();
}

const char* MixerPlane::routeCode (int route)
{
    switch (route)
    {
        case 0: return "T";
        case 1: return "R";
        case -1: return "L";
        default: return "X";
    }
}

std::string MixerPlane::routeSuffix() const
{
    if (! routingEnabled)
        return {};
    std::string suffix;
    for (const int input : { 0, 2, 1, 3 })
        suffix += std::string ("_") + (char) ('A' + input) + routeCode (routes[(size_t) input]);
    return suffix;
}

mixer_plane::MixVariant MixerPlane::neededVariant() const
{
    return mixer_plane::variantOf (remembered, muted, [this] (int input) { return liesOverThePicture (input); });
}

bool MixerPlane::liesOverThePicture (int input) const
{
    const auto* chain = getChainPass (0); // every pass of the chain has its size; the mix is drawn at it
    auto* pass = getPass();
    if (chain == nullptr || chain->getWidth() <= 0 || chain->getHeight() <= 0 || input >= (int) pass->getNumTextureUnitStates())
        return false;
    const auto* unit = pass->getTextureUnitState ((unsigned short) input);
    const auto texture = unit->_getTexturePtr();
    return texture != nullptr && texture->isLoaded() && (int) texture->getWidth() >= chain->getWidth()
           && (int) texture->getHeight() >= chain->getHeight() && unit->getTextureTransform() == Ogre::Matrix4::IDENTITY
           && getTextureRatioX (input) == 1.0f && getTextureRatioY (input) == 1.0f;
}

std::string MixerPlane::variantSuffix() const
{
    return neededVariant().suffix();
}

std::string MixerPlane::inUseForWarmUp() const
{
    // A pad starting in a column that waits brings its blend mode in: what is one change away
    // depends on the modes of those columns too.
    std::string waiting = "/";
    for (const int set : mixer_plane::waitingModesOf (remembered, muted))
        waiting += std::to_string (set);
    return mixerShaderName + routeSuffix() + variantSuffix() + waiting;
}

std::string MixerPlane::programFor (const std::string& programName) const
{
    const auto routed = programName + routeSuffix();
    const auto needed = mixer_plane::variantForMix (routed, neededVariant());
    const auto variant = routed + needed.suffix();
    // Mixes without variants (the fader transitions, a user's shader) run as they are.
    if (variant == routed || ! Ogre::HighLevelGpuProgramManager::getSingleton().resourceExists (variant, ResourceArchive::groupName))
        return routed;
    // A variant no pass or warm-up has drawn yet would be compiled by the pass that first draws
    // it, on the render thread: the output would stand still a fifth of a second and more as a
    // performer starts a pad that needs it. Until the warm-up has drawn it (at the next moment
    // nothing plays), the pass draws the leanest ready variant that leaves in all it needs, which
    // the warm-up readies first: the same picture, only slower to draw. Not the mix of the frame
    // before: that would show the wrong picture (a key not keyed, colours as they were) for as
    // long as pads play, since the warm-up waits for a moment when none does. Only before the
    // warm-up has readied the full variant does a pass compile what it needs.
    return mixer_plane::readyVariantFor (routed, needed, readyVariants).value_or (variant);
}

std::vector<std::string> MixerPlane::variantsToWarmUp() const
{
    // Likeliest first: the variant in use of the mix in use and its full variant, which a pass
    // draws for a change more than one away until the warm-up has drawn what it needs (see
    // programFor); the picture control's variants, which the chain runs after every mix (a
    // performer's first touch of the output's colours or corners needs one); that variant of
    // every other mix reading all eight inputs (a change of transition, whichever columns play
    // by then); then the variants of the mix in use one change away (a key, a colour, a pad in a
    // column past those read or in one with a blend mode). Every variant a software renderer has compiled stays
    // in the program's memory, and a performance uses few of the mixes' many variants each:
    // the rest wait, drawn as the full variant meanwhile, and once nothing live shows, the
    // warm-up draws what is then in use and one change away.
    using namespace mixer_plane;
    const auto needed = neededVariant();
    const auto current = mixerShaderName + routeSuffix();
    const auto inUse = variantForMix (current, needed);
    const auto mixes = mixesWithVariants();
    const bool currentHasVariants = std::find (mixes.begin(), mixes.end(), current) != mixes.end();
    std::vector<std::string> names;
    if (currentHasVariants)
    {
        names.push_back (current + inUse.suffix());
        names.push_back (current + fullVariant.suffix()); // what a pass draws for two changes at once
    }
    for (auto& variant : picture_control_variant::allVariants())
        names.push_back (std::move (variant));
    auto anyColumns = needed; // another mix comes in with whatever columns play then, wherever they lie
    anyColumns.inputs = inputCounts.back();
    anyColumns.placed = false;
    for (const auto& mix : mixes)
        if (mix != current)
            names.push_back (mix + variantForMix (mix, anyColumns).suffix());
    if (currentHasVariants)
        for (const auto& next : oneChangeFrom (inUse, waitingModesOf (remembered, muted)))
            names.push_back (current + variantForMix (current, next).suffix());
    return names;
}

bool MixerPlane::warmUpNextVariant()
{
    const auto inUse = inUseForWarmUp();
    if (inUse == warmedUpFor)
        return false;
    for (const auto& program : variantsToWarmUp())
        if (variantsDrawn.insert (program).second)
        {
            if (variantWarmUp == nullptr)
                variantWarmUp = std::make_unique<MixerVariantWarmUp> (getPlaneName() + "/warm-up");
            if (variantWarmUp->draw (program, vertexProgramFor (program), inputAddressingFor (program),
                                     *getPass()->getParent()->getParent()))
            {
                readyVariants.insert (program);
                showReadyVariant();
                return true;
            }
        }
    variantWarmUp.reset();
    warmedUpFor = inUse;
    return false;
}

void MixerPlane::showReadyVariant()
{
    // A pass that drew a fuller variant while this one was not ready goes over to it, and one
    // whose inputs came to lie over the picture or left it goes over to the variant they need.
    if (! mixerShaderName.empty() && programFor (mixerShaderName) != getPass()->getFragmentProgramName())
        setShader (mixerShaderName);
}

std::string MixerPlane::vertexProgramFor (const std::string& program)
{
    return mixer_plane::isMasterMix (program) ? inputPlacementProgram : std::string();
}

bool MixerPlane::setShader (const std::string& programName)
{
    const auto program = programFor (programName);
    // A program that does not exist throws here, and the mix stays as it was, with the vertex
    // program it runs with: a master mix reads its inputs' coordinates from nothing else.
    const bool changed = SourcePlane::setShader (program);
    mixerShaderName = programName;
    if (! changed)
        return false;
    if (const auto vertexProgram = vertexProgramFor (program); getPass()->getVertexProgramName() != vertexProgram)
    {
        getPass()->setVertexProgram (vertexProgram);
        refreshTextureRatios(); // the inputs' ratios reach the vertex program that places them
    }
    readyVariants.insert (program); // the next pass compiles it if no warm-up did
    if (getPass()->hasFragmentProgram())
        resendRemembered();
    return true;
}

Ogre::TextureAddressingMode MixerPlane::inputAddressingFor (const std::string& program)
{
    return vertexProgramFor (program).empty() ? Ogre::TextureUnitState::TAM_BORDER : Ogre::TextureUnitState::TAM_CLAMP;
}

void MixerPlane::setAllTextureAddressing (int mode)
{
    SourcePlane::setAllTextureAddressing (mode);
    applyInputAddressing();
}

void MixerPlane::applyInputAddressing()
{
    auto* pass = getPass();
    const auto mode = inputAddressingFor (pass->hasFragmentProgram() ? pass->getFragmentProgramName() : std::string());
    for (unsigned short input = 0; input < std::min ((unsigned short) numInputs, pass->getNumTextureUnitStates()); ++input)
        pass->getTextureUnitState (input)->setTextureAddressingMode (mode);
    refreshTextureRatios();
}

void MixerPlane::resendRemembered()
{
    // The modifier has sent the input alphas with the program (0 for hidden or muted inputs).
    for (const auto& [parameterName, value] : remembered)
        if (mixer_plane::inputOf (parameterName, "alpha") == -1)
            Modifier::setParameter (parameterName, value, false, true);
    for (const auto& [parameterName, value] : rememberedKeyColours)
        Modifier::setParameter (parameterName, value);
}

void MixerPlane::setParameter (const std::string& parameterName, Ogre::Vector3 value)
{
    SourcePlane::setParameter (parameterName, value);
    if (mixer_plane::inputOf (parameterName, "samplerKey") != -1)
        rememberedKeyColours[parameterName] = value;
}

int MixerPlane::mutedInputOf (const std::string& parameterName) const
{
    const int input = mixer_plane::inputOf (parameterName, "alpha");
    return input != -1 && muted[(size_t) input] ? input : -1;
}

void MixerPlane::setParameter (const std::string& parameterName, float value, bool shouldRemember, bool force)
{
    const int mutedInput = mutedInputOf (parameterName);
    if (shouldRemember && mutedInput != -1)
    {
        applyInputAlpha (mutedInput, value, true); // stored for unmuting; a muted input sends nothing
        remember (parameterName, value);           // for the variant unmuting it needs
        return;
    }
    Modifier::setParameter (parameterName, value, shouldRemember, force);
    if (! shouldRemember)
        return;
    remember (parameterName, value);
    if (mixer_plane::picksProgram (parameterName) && ! mixerShaderName.empty())
        setShader (mixerShaderName);
}

void MixerPlane::remember (const std::string& parameterName, float value)
{
    remembered[parameterName] = value;
    const int input = mixer_plane::inputOf (parameterName, "route");
    if (input != -1)
        routes[(size_t) input] = (int) value;
}

void MixerPlane::setInputMuted (int input, bool shouldMute)
{
    if (input >= 0 && input < numInputs)
        muted[(size_t) input] = shouldMute;
    SourcePlane::setInputMuted (input, shouldMute);
    if (! mixerShaderName.empty())
        setShader (mixerShaderName); // a muted input needs not be read, an unmuted one may
}

void MixerPlane::setInputTexture (const std::string& textureName, int input, int filtering)
{
    // Not the plane's version: that would put FX model 0 on the mixer's own material.
    Modifier::setInputTexture (textureName, input, filtering);
    applyInputAddressing();
    setChainAddressing (input, 3);
    refreshFx (true, true, true, true);
    viewportDimensionsChanged (viewport);
    viewportDimensionsChanged (fullViewport);
    updateMaxSize();
}

void MixerPlane::updateMaxSize()
{
    const auto [width, height] = largestInputSize (0, 0);
    if (width == 0 || height == 0)
        return;
    resizeChain (width, height);
    maxWidth = width;
    maxHeight = height;
}

void MixerPlane::refreshFx (bool shader, bool parameters, bool clock, bool audio)
{
    for (int fxIndex = 0; fxIndex <= maxFxIndex; ++fxIndex)
        if (auto* model = getChainFx (fxIndex))
        {
            // A held model's own changes go with those asked for: cleared unapplied, they would
            // be lost (the FX box hands its models over one after another, and its timer hands
            // them over with no change at all).
            applyChainFx (fxIndex, model, shader || model->isShaderChanged(), parameters || model->isParametersChanged(),
                          clock || model->isClockChanged(), audio || model->isAudioChanged());
            model->setAllChanged (false);
        }
}

const std::string& MixerPlane::materialBefore (int pass) const
{
    for (int before = pass - 1; before >= 0; --before)
        if (isPassActive (before))
            return passMaterial (before);
    return materialName;
}

int MixerPlane::shownPass() const
{
    for (int pass = numPasses; --pass >= 0;)
        if (isPassActive (pass))
            return pass;
    return -1;
}

void MixerPlane::drawingShownTarget (bool drawing)
{
    const int pass = shownPass();
    if (pass == -1)
    {
        if (drawing)
            showReadyVariant(); // the mix is drawn straight into the target: see preRenderTargetUpdate
        return;
    }
    auto& shown = chainPass (pass);
    const bool texelForTexel = viewport != nullptr && shown.getWidth() == viewport->getActualWidth()
                               && shown.getHeight() == viewport->getActualHeight() && shown.keepsPlaces();
    shown.readNearestTexel (drawing && texelForTexel);
}

void MixerPlane::preRenderTargetUpdate (const Ogre::RenderTargetEvent& event)
{
    const int pass = passOfTarget (event.source);
    if (pass == -1)
        return;
    const auto& material = materialBefore (pass);
    if (&material == &materialName)
        showReadyVariant(); // a column moved, or a picture changed its size, since the last frame
    setMaterialName (material, &material != &materialName);
}

void MixerPlane::postRenderTargetUpdate (const Ogre::RenderTargetEvent& event)
{
    const int pass = passOfTarget (event.source);
    if (pass != -1)
        setMaterialName (passMaterial (pass), true);
}

} // namespace video
