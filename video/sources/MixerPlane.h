#pragma once

#include "video/sources/SourcePlane.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace video
{

/** The plane that composes the pad columns into the program picture: its material runs a mixer
    shader over inputs A..J. It remembers the values it is given with remember set (picture
    controls, grid counts, corners, per-column alphas, activity and keys) and sends them again
    whenever the mixer shader changes, so that a new transition starts from the same picture.
    Routes of inputs to the sides of the fader make part of the program's name when routing is
    enabled.

    Its FX run as a real chain after the mix: FX model 0 on pass 0, model k on pass k; pass 0
    draws the mix, each later pass draws what the active pass before it shows, and the screen
    shows the last active pass. The mixer's own material only mixes. Render thread only. */
class MixerVariantWarmUp;
namespace mixer_plane
{
struct MixVariant;
}

class MixerPlane : public SourcePlane
{
public:
    MixerPlane (const std::string& name, Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport,
                Ogre::Viewport* fullViewport, void* owner, bool routingEnabled);
    ~MixerPlane() override;

    /** The routes, grid counts, picture controls and corners to their starting values. The
        material is left as it is. */
    void reset() override;

    /** The program is programName followed by the route suffix and, where the program has
        variants, by the suffix of the variant the remembered values need, or of the leanest
        ready variant that draws the same picture while that one is not ready; a changed program
        is sent every remembered value. */
    bool setShader (const std::string& programName) override;

    /** A muted input's remembered alpha is only stored; unmuting sends it. A remembered key,
        colour control, input activity or alpha that needs another variant of the mix switches to
        it, as does a muting. */
    void setParameter (const std::string& parameterName, float value, bool remember, bool force) override;
    /** Key colours are remembered, to be sent again with a changed program. */
    void setParameter (const std::string& parameterName, Ogre::Vector3 value) override;
    using SourcePlane::setParameter;

    /** The mixer's inputs stay addressed as its program reads them (see inputAddressingFor),
        whatever mode is asked for: its other units take the mode. */
    void setAllTextureAddressing (int mode) override;
    void setInputMuted (int input, bool muted) override;
    void setInputTexture (const std::string& textureName, int input, int filtering) override;

    /** FX index k runs on pass k (0..11), each held model with the changes asked for and its
        own; the changes are consumed. */
    void refreshFx (bool shader, bool parameters, bool clock, bool audio) override;
    void preRenderTargetUpdate (const Ogre::RenderTargetEvent& event) override;
    void postRenderTargetUpdate (const Ogre::RenderTargetEvent& event) override;

    /** Around the drawing of the target the plane shows in (true before, false after): while the
        pass the screen shows has the size of the plane's viewport and its FX keeps every pixel in
        place, each pixel of the viewport falls on the centre of a texel of the pass's picture, and
        the pass reads the nearest texel: the same picture, without the filtering that costs a
        software renderer a third of the copy into the output's window. Other targets (the
        preview's, the recording's) scale the picture and read it filtered. */
    void drawingShownTarget (bool drawing);

    /** "_A<code>_C<code>_B<code>_D<code>" with routing enabled (codes T, R, L, X), else empty. */
    std::string routeSuffix() const;
    /** The master mix variant the remembered values need: chroma keys in or out, colour controls
        in or out, one, two, four or eight inputs (as many as reach the last input that is active,
        unmuted and not at zero opacity), the blend modes of the columns that show (see
        shader_text::mixerVariantName; a mix that reads no modes draws the variant without them).
        A mix compiled with only what is in use draws the same picture much faster on a software
        renderer, which samples every input a program reads for every pixel. */
    std::string variantSuffix() const;
    static const char* routeCode (int route);
    /** Draws the next variant of a mix that variantsToWarmUp names and no step drew yet, off
        screen with the mixer's textures and states, so that no later pass compiles it. False
        when every one of them was drawn; a later change of what the mix uses brings new ones. */
    bool warmUpNextVariant();
    /** False once warmUpNextVariant answered false, until the mix or the variant in use changes. */
    bool mayHaveVariantsToWarmUp() const { return warmedUpFor != inUseForWarmUp(); }
    /** The variants warmUpNextVariant draws, the likeliest to be needed next first: the variant
        in use and the full one, which a pass draws for any two changes at once until their own
        variant is ready, then those one change away from the mix in use and the picture
        control's (see picture_control_variant). */
    std::vector<std::string> variantsToWarmUp() const;
    /** The vertex program the program runs with on the mixer: the master mixes read each input at
        the coordinates inputPlacementProgram placed (its column's transform and ratio); others
        have none. */
    static std::string vertexProgramFor (const std::string& program);
    static constexpr const char* inputPlacementProgram = "zentrova_sampler_input_placement";
    /** How the program reads the mixer's inputs: the master mixes clamped to the edge, which the
        software renderer reads much faster, blending the edge into the border themselves (see
        Modifier::refreshTextureRatios); other programs with a border. */
    static Ogre::TextureAddressingMode inputAddressingFor (const std::string& program);
    int getRoute (int input) const { return input >= 0 && input < numInputs ? routes[(size_t) input] : 0; }
    std::string getMixerShaderName() const { return mixerShaderName; }

    /** The largest input texture seen. */
    int getMaxWidth() const noexcept { return maxWidth; }
    int getMaxHeight() const noexcept { return maxHeight; }

    static int getLiveCount() noexcept;

private:
    /** The variant of a master mix that the remembered values and the inputs' places need. */
    mixer_plane::MixVariant neededVariant() const;
    /** Whether the input lies exactly over the picture the mix draws: its texture untransformed,
        at its own ratio and at least the chain's size, so that each pixel reads it at its own
        coordinates, inside its edges. */
    bool liesOverThePicture (int input) const;
    /** The input of an alpha name whose input is muted; -1 otherwise. */
    int mutedInputOf (const std::string& parameterName) const;
    void remember (const std::string& parameterName, float value);
    /** The program setShader picks for programName. */
    std::string programFor (const std::string& programName) const;
    void resendRemembered();
    /** The inputs' units to the addressing of the program in use, and their fringes sent. */
    void applyInputAddressing();
    void updateMaxSize();
    /** The plane to the program setShader now picks, when a variant the warm-up readied or the
        inputs' places changed it. */
    void showReadyVariant();
    /** The mix, the variant in use and the blend modes of the columns that do not show, which
        pick what the warm-up draws. */
    std::string inUseForWarmUp() const;
    /** The material a pass draws: the nearest active pass before it, else the mix. */
    const std::string& materialBefore (int pass) const;
    /** The last active pass, whose picture the screen shows; -1 when none is active. */
    int shownPass() const;

    const bool routingEnabled;
    std::array<int, numInputs> routes {};
    std::array<bool, numInputs> muted {};
    std::map<std::string, float> remembered;
    std::map<std::string, Ogre::Vector3> rememberedKeyColours;
    int maxWidth = 0, maxHeight = 0;
    std::string mixerShaderName;
    std::unique_ptr<MixerVariantWarmUp> variantWarmUp; // while variants are left to draw
    std::set<std::string> variantsDrawn;                // by the warm-up, or passed over there
    std::set<std::string> readyVariants;                // drawn by the warm-up or a pass: no pass compiles them
    std::optional<std::string> warmedUpFor; // the mix and variant in use when the warm-up last had nothing left
};

} // namespace video
