// What one mixed frame of four 640 by 360 layers costs on the render thread: through the mixer
// plane's layered shader, through a bare Ogre blend of the same layers (four alpha-blended quads)
// and through a blend of them in one shader pass, in the same run. Goal: the mixer within 1.2
// times the one-pass blend, and a frame well inside the 16.7 ms of a 60-per-second pass on
// llvmpipe. (The output's whole frame at 1920 by 1080: see the output frame time benchmark.)
#include "tests/bench/video/CoreStart.h"
#include "tests/bench/video/OnePassBlend.h"
#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/RenderTree.h"
#include "video/sources/Plane.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace mixer_benchmark
{

constexpr int width = 640, height = 360, layers = 4;
constexpr int drawMixer = 1, drawBareBlend = 2, drawOnePassBlend = 3;

/** One picture target per way of drawing, each with its camera; the layers shared. */
class LayersTree : public video_bench::MessageDrawnTree
{
public:
    bool createScene (Ogre::Root& root) override
    {
        for (int i = 0; i < layers; ++i)
            makeLayer (i);
        mixerScene = root.createSceneManager();
        mixerTarget = makeTarget ("mixer target", *mixerScene);
        mixer = std::make_unique<video::Plane> ("bench mixer", mixerScene, mixerTarget->getViewport (0), nullptr, nullptr, true);
        mixer->setStretched (true);
        mixer->setShader ("zentrova_sampler_mixer_layered");
        for (int i = 0; i < layers; ++i)
            mixer->setInputTexture (layerTextures[(size_t) i]->getName(), i, 1);

        blendScene = root.createSceneManager();
        blendTarget = makeTarget ("blend target", *blendScene);
        for (int i = 0; i < layers; ++i)
            addBlendedQuad (i);

        onePassScene = root.createSceneManager();
        onePassTarget = makeTarget ("one-pass target", *onePassScene);
        std::vector<std::string> names;
        for (auto& texture : layerTextures)
            names.push_back (texture->getName());
        addQuad (*onePassScene, video_bench::makeOnePassBlend ("bench one-pass blend", names), Ogre::RENDER_QUEUE_MAIN);
        return true;
    }

    void shutDown() override
    {
        mixer.reset();
        for (auto* quad : quads)
            delete quad;
        auto& textures = Ogre::TextureManager::getSingleton();
        for (auto& texture : layerTextures)
        {
            textures.remove (texture);
            texture.reset(); // no handle may outlive Ogre
        }
        textures.remove ("mixer target", "General");
        textures.remove ("blend target", "General");
        textures.remove ("one-pass target", "General");
    }

    /** Draws one frame the asked way and replies the milliseconds it took, read-back included. */
    bool handleMessage (const video::ControlMessage& message) override
    {
        auto* target = message.getId() == drawMixer ? mixerTarget : message.getId() == drawBareBlend ? blendTarget : onePassTarget;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        target->update();
        std::array<Ogre::uint8, 4> pixel {};
        const Ogre::PixelBox one (1, 1, 1, Ogre::PF_BYTE_RGBA, pixel.data());
        target->copyContentsToMemory (Ogre::Box (0, 0, 1, 1), one); // waits for the frame to be drawn
        message.reply (juce::Time::getMillisecondCounterHiRes() - start);
        return false;
    }

private:
    void makeLayer (int index)
    {
        auto texture = Ogre::TextureManager::getSingleton().createManual ("bench layer " + std::to_string (index), "General",
                                                                           Ogre::TEX_TYPE_2D, width, height, 0, Ogre::PF_BYTE_RGBA);
        std::vector<Ogre::uint8> pixels ((size_t) width * height * 4);
        for (size_t p = 0; p < pixels.size(); p += 4)
        {
            pixels[p + (size_t) (index % 3)] = (Ogre::uint8) (p / 4 % 256);
            pixels[p + 3] = 128;
        }
        texture->getBuffer()->blitFromMemory (Ogre::PixelBox (width, height, 1, Ogre::PF_BYTE_RGBA, pixels.data()));
        layerTextures[(size_t) index] = texture;
    }

    static Ogre::RenderTarget* makeTarget (const std::string& name, Ogre::SceneManager& scene)
    {
        auto texture = Ogre::TextureManager::getSingleton().createManual (name, "General", Ogre::TEX_TYPE_2D, width, height, 0,
                                                                           Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        auto* target = texture->getBuffer()->getRenderTarget();
        target->setAutoUpdated (false);
        target->addViewport (scene.createCamera (name + " camera"))->setBackgroundColour (Ogre::ColourValue::Black);
        return target;
    }

    void addBlendedQuad (int index)
    {
        auto material = Ogre::MaterialManager::getSingleton().create ("bench blend " + std::to_string (index), "General");
        auto* pass = material->getTechnique (0)->getPass (0);
        pass->setLightingEnabled (false);
        pass->setDepthCheckEnabled (false);
        pass->setDepthWriteEnabled (false);
        pass->setSceneBlending (Ogre::SBT_TRANSPARENT_ALPHA);
        pass->createTextureUnitState()->setTexture (layerTextures[(size_t) index]);
        addQuad (*blendScene, material, Ogre::RENDER_QUEUE_MAIN + index); // A first, D on top
    }

    /** A quad over the whole target, drawn with the material in that queue group. */
    void addQuad (Ogre::SceneManager& scene, const Ogre::MaterialPtr& material, int queueGroup)
    {
        auto* quad = new Ogre::Rectangle2D (true);
        quad->setCorners (-1.0f, 1.0f, 1.0f, -1.0f, false);
        quad->setBoundingBox (Ogre::AxisAlignedBox::BOX_INFINITE);
        quad->setMaterial (material);
        quad->setRenderQueueGroup ((Ogre::uint8) queueGroup);
        scene.getRootSceneNode()->attachObject (quad);
        quads.push_back (quad);
    }

    std::array<Ogre::TexturePtr, layers> layerTextures;
    Ogre::SceneManager* mixerScene = nullptr;
    Ogre::SceneManager* blendScene = nullptr;
    Ogre::SceneManager* onePassScene = nullptr;
    Ogre::RenderTarget* mixerTarget = nullptr;
    Ogre::RenderTarget* blendTarget = nullptr;
    Ogre::RenderTarget* onePassTarget = nullptr;
    std::unique_ptr<video::Plane> mixer;
    std::vector<Ogre::Rectangle2D*> quads;
};

void drawLayers (benchmark::State& state, int way)
{
    const auto log = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("mixer-bench", ".log");
    video::Core core (64, std::make_unique<LayersTree>(), log);
    core.start();
    if (! video_bench::waitUntilReady (core))
    {
        state.SkipWithError (video_bench::rendererDidNotStart);
        core.stop();
        log.deleteFile();
        return;
    }
    for (int i = 0; i < 5; ++i) // the driver compiles and uploads on the first frames
        core.send (video::ControlMessage (-1, way), 60000);
    for (auto _ : state)
    {
        const auto done = core.send (video::ControlMessage (-1, way), 60000);
        state.SetIterationTime ((double) done->getReply() / 1000.0);
    }
    core.stop();
    log.deleteFile();
}

void mixerOfFourLayers (benchmark::State& state) { drawLayers (state, drawMixer); }
void bareBlendOfFourLayers (benchmark::State& state) { drawLayers (state, drawBareBlend); }
BENCHMARK (mixerOfFourLayers)->UseManualTime()->Unit (benchmark::kMillisecond);
void onePassBlendOfFourLayers (benchmark::State& state) { drawLayers (state, drawOnePassBlend); }
BENCHMARK (bareBlendOfFourLayers)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (onePassBlendOfFourLayers)->UseManualTime()->Unit (benchmark::kMillisecond);

} // namespace mixer_benchmark
