#pragma once

#include "video/sources/FxTarget.h"

#include <juce_core/juce_core.h>

#include <OGRE/OgreMaterial.h>
#include <OGRE/OgreTexture.h>
#include <OGRE/OgreVector2.h>
#include <OGRE/OgreVector3.h>

#include <array>
#include <string>

namespace Ogre
{
class Camera;
class Pass;
class RenderTexture;
} // namespace Ogre

namespace video
{

/** The drawing state every plane shares: one material with one pass whose fragment program is
    the plane's FX shader, up to ten inputs A..J (texture units 0..9) with their transform,
    visibility and alpha, the shader parameters the application drives, a behaviour that blinks
    "progress" (strobe, strobe-inverse, subliminal) and a one-parameter smoother.

    A parameter the shader does not declare is dropped. Indices outside 0..9 are ignored. Render
    thread only (render side: this header brings in Ogre's). */
class Modifier : public FxTarget
{
public:
    static constexpr int numInputs = 10;
    static constexpr const char* neutralShader = "zentrova_fx_identity";

    enum class Behaviour { none, strobe, strobeInverse, subliminal };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** After an input texture was set. */
        virtual void modifierChanged (Modifier* modifier) = 0;
    };

    /** The material gets the name, so planes need unique ones. */
    explicit Modifier (const std::string& name);
    ~Modifier() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Moves "progress" along the behaviour's blinking; true when it sent a new value. */
    virtual bool updateBehaviour();
    virtual bool hasBehaviour() const { return behaviour != Behaviour::none; }
    Behaviour getBehaviour() const noexcept { return behaviour; }

    /** A fresh material with no texture units; inputs visible, unmuted, alpha 1; nothing remembered. */
    virtual void reset();

    virtual bool isActive() const { return active; }
    virtual void setActive (bool shouldBeActive) { active = shouldBeActive; }

    /** 0 fit, 1 fill, others stretch; input -1 sets all ten. The plane reads these. */
    virtual void setRatioMode (int mode, int input);
    virtual int getRatioMode (int input) const;
    virtual void setStretched (bool shouldStretch) { stretched = shouldStretch; }
    virtual bool isStretched() const { return stretched; }
    virtual void setOutputAspect (float aspect) { outputAspect = aspect; }
    virtual bool hasOutputAspect() const { return outputAspect != -1.0f; }
    virtual float getOutputAspect() const { return outputAspect; }
    virtual void setSourceAspect (bool enabled, float aspect);
    virtual bool hasSourceAspect() const { return sourceAspectEnabled; }
    virtual float getSourceAspect() const { return sourceAspect; }

    /** A render texture of that size (-1: the camera's viewport's) drawn by the camera, as the
        input, named after the modifier and the input. Kept while its size stays, unless forced. */
    virtual void createInputTexture (Ogre::Camera* camera, int input, int width, int height, bool force);
    /** filtering: 0 none, 1 bilinear, 2 trilinear, 3 anisotropic. The input's transform is applied again. */
    virtual void setInputTexture (const std::string& textureName, int input, int filtering);
    virtual void setInputVisible (int input, bool visible);
    virtual void setInputAlpha (int input, float alpha);
    virtual void setInputMuted (int input, bool muted);
    /** Empty when the pass has no unit of that index. */
    virtual std::string getInputTextureName (int input) const;
    virtual std::string getMaterialName() const { return name; }
    virtual float getTextureRatioX (int) const { return 1.0f; }
    virtual float getTextureRatioY (int) const { return 1.0f; }

    virtual void setInputTransform (int input, float zoom, float scrollU, float scrollV);
    virtual float getInputZoom (int input) const;
    virtual void setInputZoom (int input, float zoom);
    virtual Ogre::Vector2 getInputScale (int input) const;
    virtual void setInputScale (int input, Ogre::Vector2 scale);
    virtual Ogre::Radian getInputRotation (int input) const;
    virtual void setInputRotation (int input, Ogre::Radian rotation);
    virtual float getInputScrollU (int input) const;
    virtual void setInputScrollU (int input, float scroll);
    virtual float getInputScrollV (int input) const;
    virtual void setInputScrollV (int input, float scroll);
    /** Only the unit's animation; nothing is stored. */
    virtual void setInputScrollAnimation (int input, float uSpeed, float vSpeed);

    /** Pushes an FX model: when active, its uri and what the flags ask; when not, the neutral shader. */
    virtual void applyFxModel (FxModel* model, bool shader, bool parameters, bool clock, bool audio);

    /** True when the program changed; then the remembered values are sent again. */
    virtual bool setShader (const std::string& programName);
    /** An FX uri: a program name, "/", "?" and name=value pairs joined by "&" ("texture", "time",
        "textureAddressingMode" and "behaviour" are understood; others are float parameters). */
    virtual void setFx (const std::string& fxUri);

    virtual void setParameter (const std::string& parameterName, Ogre::Vector2 value);
    virtual void setParameter (const std::string& parameterName, Ogre::Vector3 value);
    virtual void setParameter (const std::string& parameterName, int value);
    /** While a behaviour runs only forced values reach the shader. remember keeps "progress",
        "intensity", "parameter" and the input alphas for later shaders. */
    virtual void setParameter (const std::string& parameterName, float value, bool remember, bool force);

    virtual void setSmoothedParameter (const std::string& parameterName, float target);
    virtual void updateSmoothedParameter();

    /** Sends every loaded input's "textureRatio" + letter: the factors by which the mixes' shaders
        multiply the input's texture coordinates about the centre (tc' = (tc - 0.5) * ratio + 0.5,
        black outside 0..1), so a factor above 1 shows the whole picture with bands, below 1 a part;
        and its "textureFringe" + letter, with which a mix blends an input read clamped to its edge
        into black along the edge as a border would (its size in texels and the border's share of
        the edge texels; zeros when the unit has a border of its own or filters by the nearest texel). */
    void refreshTextureRatios();
    /** 0 wrap, 1 mirror, 2 clamp, 3 border, for every texture unit. */
    virtual void setAllTextureAddressing (int mode);
    /** "Wrap", "Mirror", "Clamp" or "Border"; other names change nothing. */
    void setTextureAddressingByName (const std::string& modeName);
    /** alpha -1: the remembered one. Sent while the input shows, or when it is 0. */
    void applyInputAlpha (int input, float alpha, bool remember);

    /** What was last remembered: -1 when never. */
    float getProgress() const noexcept { return progress; }
    float getIntensity() const noexcept { return intensity; }
    float getParameterValue() const noexcept { return parameter; }
    float getInputAlpha (int input) const;

    Ogre::Pass* getPass() const noexcept { return pass; }

    static int getLiveCount() noexcept;

protected:
    /** The wall clock in milliseconds; the behaviour's time base. */
    virtual juce::int64 currentTimeMs() const;

private:
    static bool isInput (int input) noexcept { return input >= 0 && input < numInputs; }
    static std::string inputParameter (const char* prefix, int input);
    template <typename Value>
    void send (const std::string& parameterName, const Value& value);
    void applyTransform (int input);
    void notifyListeners();
    void forgetInputTexture (int input);

    juce::Array<Listener*> listeners;
    bool active = false;
    std::array<int, numInputs> ratioModes {};
    std::array<Ogre::Vector2, numInputs> scales;
    std::array<float, numInputs> zooms;
    std::array<Ogre::Radian, numInputs> rotations;
    std::array<float, numInputs> scrollUs {}, scrollVs {};
    bool stretched = false;
    bool sourceAspectEnabled = false;
    float sourceAspect = 1.0f;
    float outputAspect = -1.0f;
    const std::string name;
    Ogre::MaterialPtr material;
    Ogre::Pass* pass = nullptr;
    int fxTextureUnit = -1;
    std::array<Ogre::TexturePtr, numInputs> inputTextures;
    std::array<Ogre::RenderTexture*, numInputs> inputRenderTargets {};
    float progress = -1.0f;
    std::array<bool, numInputs> inputVisible {};
    std::array<bool, numInputs> inputMuted {};
    std::array<float, numInputs> inputAlphas {};
    float intensity = -1.0f;
    float parameter = -1.0f;
    bool smoothingActive = false;
    std::string smoothedName;
    float smoothTarget = -1.0f, smoothCurrent = -1.0f, smoothStep = 0.0f;
    Behaviour behaviour = Behaviour::none;
    float behaviourValue = -1.0f;
    int behaviourState = 0;
    juce::int64 lastSwitch = 0;
    static constexpr juce::int64 behaviourPeriodMs = 500;

    JUCE_DECLARE_NON_COPYABLE (Modifier)
};

} // namespace video
