#pragma once

#include "video/sources/FxPass.h"
#include "video/sources/Plane.h"

#include <OGRE/OgreRenderTargetListener.h>

#include <array>
#include <memory>
#include <vector>

namespace video
{

/** A plane that runs FX after its own material: a chain of passes, each drawing the plane's quad
    into its texture and showing it through its FX shader. FX model 0 of the FX box acts on the
    plane's own material, model k (1..11) on pass k - 1. While a pass draws, the quad shows the
    plane's own material; afterwards it shows pass 0's, so the screen sees pass 0's FX applied to
    the plane's picture. All passes share one size, the largest input's but at least the size of
    the viewport that shows the plane (a small picture is not drawn coarser than the output shows
    it), so a pass reads the one before it pixel for pixel.

    Ogre draws the passes (they are render textures drawn before every other target) and tells
    the plane around each one. Render thread only (render side: this header brings in Ogre's). */
class SourcePlane : public Plane, public Ogre::RenderTargetListener
{
public:
    static constexpr int numPasses = 24;
    static constexpr int maxFxIndex = 11;

    SourcePlane (const std::string& name, Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport,
                 Ogre::Viewport* fullViewport, void* owner);
    ~SourcePlane() override;

    /** Index 0 is the plane's own FX, 1..11 the chain's; larger ones are ignored. */
    void applyFx (int fxIndex, FxModel* model, bool shaderChanged, bool parametersChanged, bool clockChanged,
                  bool audioChanged) override;
    /** Pushes every FX held again, as far as the flags say. */
    virtual void refreshFx (bool shader, bool parameters, bool clock, bool audio);
    void createInputTexture (Ogre::Camera* camera, int input, int width, int height, bool force) override;
    void setInputTexture (const std::string& textureName, int input, int filtering) override;
    /** The passes follow the viewport's size. */
    void viewportDimensionsChanged (Ogre::Viewport* changed) override;

    /** Pass indices outside 0..23 are ignored by all of these. An inactive model puts the identity
        FX on the pass, switches it off and gives the quad the plane's own material again. */
    void applyChainFx (int pass, FxModel* model, bool shader, bool parameters, bool clock, bool audio);
    /** An FX uri (program name, "/", "?" and parameters) for the pass, or a user's shader file
        (its absolute path, "?" and parameters). Its "texture" names the FX's own image (see
        FxPass::setFxImage); an uri without one takes the pass's image away. */
    void setChainFx (int pass, const std::string& fxUri);
    void setChainShader (int pass, const std::string& programName, bool force);
    void setChainParameter (int pass, const std::string& parameterName, float value);
    void setChainAddressing (int pass, int mode);
    /** "Wrap", "Mirror", "Clamp" or "Border"; other names change nothing. */
    void setChainAddressingByName (int pass, const std::string& modeName);
    void setPassActive (int pass, bool active);
    bool isPassActive (int pass) const;
    /** Once a frame: the user's shader files of the passes that changed on disk are compiled and
        shown again, given their FX's values anew; true when a shown one was. */
    bool reloadChangedFx();
    /** Every pass at that size; a size with a zero side makes nothing. */
    void resizeFxTextures (int width, int height);
    /** Null outside 0..23. */
    const FxPass* getChainPass (int pass) const;
    FxModel* getChainFx (int fxIndex) const;

    void preRenderTargetUpdate (const Ogre::RenderTargetEvent& event) override;
    void postRenderTargetUpdate (const Ogre::RenderTargetEvent& event) override;

    static int getLiveCount() noexcept;

protected:
    static bool isPass (int pass) noexcept { return pass >= 0 && pass < numPasses; }
    /** The pass drawing into the target; -1 when none. */
    int passOfTarget (const Ogre::RenderTarget* target) const;
    /** The largest loaded input texture (width, height), grown from the given size. */
    std::pair<int, int> largestInputSize (int width, int height) const;
    /** Every pass at the size grown to the shown viewport's, when neither side is zero. */
    void resizeChain (int width, int height);
    /** The material name of a pass. */
    const std::string& passMaterial (int pass) const { return passes[(size_t) pass]->getName(); }
    /** The pass of that index, 0..23. */
    FxPass& chainPass (int pass) { return *passes[(size_t) pass]; }

    std::array<FxModel*, maxFxIndex> fxChain {};

private:
    std::array<std::unique_ptr<FxPass>, numPasses> passes;
};

} // namespace video
