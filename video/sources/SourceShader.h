#pragma once

#include "video/media/ShaderDescription.h"
#include "video/sources/FrameTimeWatchdog.h"
#include "video/sources/Source.h"
#include "video/sources/SourceKinds.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <memory>

namespace Ogre
{
class GpuProgramParameters;
}

namespace video
{

/** A pad slot's generative shader: a user shader file (plain GLSL, ISF or shadertoy) drawn over
    a full-screen rectangle into a render texture of the class-wide render size, once per frame
    while its slot plays. It feeds the program the uniforms of its convention (ISF inputs and
    standard values, shadertoy values and channels) and the audio level, its history and the two
    clocks of its owner. It rebuilds itself when the file changes on disk (files that ask for it)
    or when the render size changes, under a new texture name.

    Everything runs on the render thread, but for the file watcher's notice, which only sets a
    flag, and setRenderSize, which any thread may call. A program that does not compile leaves
    the texture magenta, and so does a program that takes too long a frame (FrameTimeWatchdog)
    until its file changes. */
class SourceShader final : public Source, private ShaderDescription::Listener
{
public:
    SourceShader();
    ~SourceShader() override;

    static void registerKind (SourceKinds::Makers& makers);

    /** The size every shader source renders at, from the next update on (1280 × 720 at start;
        sizes are kept within 1 to 8192). Any thread. */
    static void setRenderSize (int width, int height);
    static juce::Point<int> getRenderSize();

    std::string getTypeName() const override { return "SourceShader"; }
    /** Builds the scene for the file; an unchanged file already loaded is kept. Always true. */
    bool load (const std::string& uri) override;
    bool unload() override;
    /** Renders when active or forced; rebuilds first after a file change or a new render size. */
    bool update (bool force) override;
    void takeFinishedChecks() override;
    bool mustReleaseOnRenderThread() const override { return true; }
    TextureScale getTextureScale() const override { return { 1.0f, -1.0f }; } // render textures are upside down
    std::string getTextureName() const override { return textureName; }
    int getWidth() const override;
    int getHeight() const override;
    bool setWidth (int width) override;
    bool setHeight (int height) override;
    bool followsTime() const override { return true; }
    /** Milliseconds of the slot's running time. */
    void setTime (double milliseconds) override;
    void setActive (bool isActive) override { active = isActive; }
    void setOwner (SamplerCoreRenderTree* newOwner) override;
    /** An ISF input by name, from 0..1 onto its range; false for a shader without ISF header. */
    bool setInputValue (const std::string& name, const juce::var& value) override;
    bool takeTextureChanged() override;

    /** Whether a change of the file on disk rebuilds the shader (the file must ask for it too). */
    void setAutoReload (bool enabled) noexcept { autoReloadEnabled = enabled; }

    float getTimeSeconds() const noexcept { return time; }
    float getTimeDelta() const noexcept { return timeDelta; }
    int getFrameIndex() const noexcept { return frameIndex; }
    /** Whether the program was taken off for taking too long a frame. */
    bool isStoppedByWatchdog() const noexcept { return watchdog.hasTripped(); }
    /** The description of the file loaded (null before a load). */
    const ShaderDescription* getDescription() const noexcept { return description.get(); }

private:
    struct Scene;

    void shaderDescriptionChanged (ShaderDescription*) override { reloadRequested = true; }
    void buildScene();
    void setStartValues();
    void writeFrameValues();
    void writeIsfInputs();
    void loadSoundInputs();
    /** The pictures an ISF file imports from beside it, read by the bounded picture reader; one
        that cannot be read samples as black. */
    void loadImportedPictures();
    void makePassTargets();
    bool isBoundSoundInput (const juce::String& inputName) const;
    void writeShadertoyValues();
    void uploadAudioChannels();
    void loadChannels();
    void forgetDescription();
    bool sizeChanged() const;
    void watchFrameTime();

    std::unique_ptr<Scene> scene;
    std::unique_ptr<ShaderDescription> description;
    SamplerCoreRenderTree* owner = nullptr;
    std::string path, textureName;
    juce::Time fileTime;
    bool textureChanged = false;
    bool active = false;
    bool autoReloadEnabled = true;
    std::atomic<bool> reloadRequested { false };
    FrameTimeWatchdog watchdog;
    int frameIndex = 0;
    float time = 0.0f, timeDelta = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (SourceShader)
};

} // namespace video
