// What a frame of a three-pass shader file costs at 1920 by 1080 on the render thread: drawn by a
// shader source from one file with passes into buffers, and the same three passes written as
// plain programs, each drawn into a target of its own by hand, in the same run. Goal: the file
// within 1.1 times the hand-made passes.
#include "tests/bench/video/CoreStart.h"
#include "tests/bench/video/OnePassBlend.h"
#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/RenderTree.h"
#include "video/sources/SourceShader.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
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
#include <OGRE/OgreViewport.h>

#include <benchmark/benchmark.h>

#include <array>

namespace isf_passes_benchmark
{

constexpr int width = 1920, height = 1080;
// Message ids that choose the way to draw; handleMessage() takes any id other than drawFile as
// drawing by hand.
constexpr int drawFile = 1, drawByHand = 2;

// The three passes' bodies, shared by the file and the hand-made programs.
const char* const firstPass = "vec4(0.5 + 0.5 * sin(gl_FragCoord.x * 0.01 + TIME), 0.5 + 0.5 * cos(gl_FragCoord.y * 0.013), 0.5, 1.0)";
// Averages two samples of the first pass. The second lies 0.002 * 1920 = 3.84 pixels across and
// 0.003 * 1080 = 3.24 pixels along the other axis, so the first pass must be finished in a texture
// of its own.
const char* const secondPass = "0.5 * (texture2D(a, uv) + texture2D(a, uv + vec2(0.002, 0.003)))";
const char* const thirdPass = "texture2D(b, uv).bgra";

// The JSON in the leading comment declares the passes: two write to the buffers a and b, and the
// last, with no target, is the shader's output. PASSINDEX picks the expression for each.
juce::String isfFile()
{
    return juce::String (R"isf(/*{ "INPUTS": [], "PASSES": [ { "TARGET": "a" }, { "TARGET": "b" }, {} ] }*/
void main()
{
    vec2 uv = isf_FragNormCoord;
    if (PASSINDEX == 0) gl_FragColor = )isf") + firstPass + ";\n    else if (PASSINDEX == 1) gl_FragColor = " + secondPass
           + ";\n    else gl_FragColor = " + thirdPass + ";\n}\n";
}

// Without isf_FragNormCoord the program works out uv itself, dividing the pixel position by the
// target's size: x = 960 gives 0.5. The size is written into the text, so it must match the
// textures made in makePass().
juce::String plainProgram (const char* body)
{
    return juce::String ("uniform float TIME;\nuniform sampler2D a;\nuniform sampler2D b;\nvoid main()\n{\n"
                         "    vec2 uv = gl_FragCoord.xy / vec2(") + juce::String (width) + ".0, " + juce::String (height) + ".0);\n"
           + "    gl_FragColor = " + body + ";\n}\n";
}

// Holds both versions of the passes in one renderer and draws one of them per message, so that
// both are timed under the same conditions.
class PassesTree : public video_bench::MessageDrawnTree
{
public:
    explicit PassesTree (juce::File shaderFile) : file (std::move (shaderFile)) {}

    bool createScene (Ogre::Root& root) override
    {
        // The size is static and set before the shader is made, so that the file's passes cover as
        // many pixels as the hand-made targets.
        video::SourceShader::setRenderSize (width, height);
        shader = std::make_unique<video::SourceShader>();
        shader->load (file.getFullPathName().toStdString());
        const char* const bodies[] = { firstPass, secondPass, thirdPass };
        // Made in order, because each pass after the first names the texture of the one before it.
        // The scene counts as created even if the file failed to compile; drawPasses() asks
        // compiled() about that.
        for (int i = 0; i < 3; ++i)
            makePass (root, i, bodies[i]);
        return true;
    }

    // The quads were made with new and the scene does not own them, so they are deleted here. The
    // textures are removed by the names makePass() gave them.
    void shutDown() override
    {
        shader.reset();
        for (auto* quad : quads)
            delete quad;
        for (int i = 0; i < 3; ++i)
            Ogre::TextureManager::getSingleton().remove ("hand pass " + std::to_string (i), "General");
    }

    /** Draws one frame the asked way and replies the milliseconds it took, read-back included. */
    bool handleMessage (const video::ControlMessage& message) override
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        Ogre::RenderTarget* last = nullptr;
        if (message.getId() == drawFile)
        {
            // Both branches leave their final target in last, so the same read-back ends either
            // measurement. The hand-made targets are drawn in array order, since each samples the
            // one before.
            shader->update (true);
            last = Ogre::TextureManager::getSingleton().getByName (shader->getTextureName(), "General")->getBuffer()->getRenderTarget();
        }
        else
            for (auto* target : targets)
                (last = target)->update (false);
        // One pixel is enough to make the processor wait for the drawing, and it copies 4 bytes
        // where a whole frame would add 8,294,400 to the time.
        std::array<Ogre::uint8, 4> pixel {};
        last->copyContentsToMemory (Ogre::Box (0, 0, 1, 1), Ogre::PixelBox (1, 1, 1, Ogre::PF_BYTE_RGBA, pixel.data())); // waits for the frame
        message.reply (juce::Time::getMillisecondCounterHiRes() - start);
        return false;
    }

    // The null checks cover a scene that was not created and a shader without a description.
    bool compiled() const { return shader != nullptr && shader->getDescription() != nullptr && shader->getDescription()->isCompiled(); }
    std::string whyNotCompiled() const
    {
        return shader != nullptr && shader->getDescription() != nullptr ? shader->getDescription()->getCompileError().toStdString()
                                                                        : std::string ("the shader file did not compile");
    }

private:
    // Gives the pass a scene, camera and texture of its own, with one screen-filling quad that
    // runs the program.
    void makePass (Ogre::Root& root, int index, const char* body)
    {
        // Material and texture can share a name because Ogre keeps them in separate managers. The
        // next pass and shutDown() find the texture by it.
        const auto name = "hand pass " + std::to_string (index);
        auto material = video_bench::makeFragmentMaterial (name, name, plainProgram (body).toStdString());
        auto* pass = material->getTechnique (0)->getPass (0);
        if (index > 0)
        {
            pass->createTextureUnitState ("hand pass " + std::to_string (index - 1));
            auto parameters = pass->getFragmentProgramParameters();
            // A GLSL compiler may drop a uniform that has no effect, and setting a name it dropped
            // would otherwise throw.
            parameters->setIgnoreMissingParams (true);
            // The sampler points at unit 0 because the previous pass's texture is the only one in
            // the material: pass 1 reads it as a, pass 2 as b.
            parameters->setNamedConstant (index == 1 ? "a" : "b", 0);
        }
        auto* scene = root.createSceneManager();
        auto texture = Ogre::TextureManager::getSingleton().createManual (name, "General", Ogre::TEX_TYPE_2D, width, height, 0,
                                                                           Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
        auto* target = texture->getBuffer()->getRenderTarget();
        // Without this Ogre would draw the target in each of its own frames too, and that work
        // would disturb both measurements.
        target->setAutoUpdated (false);
        target->addViewport (scene->createCamera (name + " camera"))->setBackgroundColour (Ogre::ColourValue::Black);
        auto* quad = new Ogre::Rectangle2D (true);
        // The corners are in screen space from -1 to 1, so the quad covers the target whatever the
        // camera does. The infinite box keeps it from being culled.
        quad->setCorners (-1.0f, 1.0f, 1.0f, -1.0f, false);
        quad->setBoundingBox (Ogre::AxisAlignedBox::BOX_INFINITE);
        quad->setMaterial (material);
        scene->getRootSceneNode()->attachObject (quad);
        quads.push_back (quad);
        targets[(size_t) index] = target;
    }

    juce::File file;
    std::unique_ptr<video::SourceShader> shader;
    std::array<Ogre::RenderTarget*, 3> targets {};
    std::vector<Ogre::Rectangle2D*> quads;
};

void drawPasses (benchmark::State& state, int way)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("isf-passes-bench", "");
    folder.createDirectory();
    const auto shaderFile = folder.getChildFile ("Passes.glsl");
    shaderFile.replaceWithText (isfFile());
    auto tree = std::make_unique<PassesTree> (shaderFile);
    // The tree moves into the core below; this reference stays valid as long as the core keeps it,
    // and is not used after the stop.
    auto& passes = *tree;
    video::Core core (64, std::move (tree), folder.getChildFile ("render.log"));
    core.start();
    // The wait comes first because the shader is loaded in createScene(), so compiled() has no
    // answer before the renderer has started.
    if (! video_bench::waitUntilReady (core) || ! passes.compiled())
        state.SkipWithError (passes.compiled() ? video_bench::rendererDidNotStart : passes.whyNotCompiled().c_str());
    else
    {
        for (int i = 0; i < 3; ++i) // the driver compiles and uploads on the first frames
            core.send (video::ControlMessage (-1, way), 60000);
        for (auto _ : state)
        {
            const auto done = core.send (video::ControlMessage (-1, way), 60000);
            // The reply is in milliseconds and the library wants seconds: 4 ms becomes 0.004. Only
            // the drawing measured in handleMessage() counts, not the message's way there and
            // back.
            state.SetIterationTime ((double) done->getReply() / 1000.0);
        }
    }
    // The core stops before the folder goes, because its log and the shader file are in there.
    core.stop();
    folder.deleteRecursively();
}

void threePassFileAt1080p (benchmark::State& state) { drawPasses (state, drawFile); }
void threePassesByHandAt1080p (benchmark::State& state) { drawPasses (state, drawByHand); }
// Manual time makes the benchmark report the times set above instead of its own clock.
BENCHMARK (threePassFileAt1080p)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (threePassesByHandAt1080p)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);

} // namespace isf_passes_benchmark
