#include "../core/CoreFixture.h"
#include "TextureReadBack.h"

#include "video/render/SamplerCoreRenderTree.h"
#include "video/sources/SourceShader.h"

namespace video_test
{
namespace source_shader_test
{

using video::SourceShader;

/** Shader sources over files written by the test, loaded, updated and read back on the render
    thread of a running core, at a small render size. */
class SourceShaderTest : public CoreTest
{
protected:
    void SetUp() override
    {
        SourceShader::setRenderSize (32, 16);
        startAndWaitUntilReady();
    }

    void TearDown() override
    {
        onRenderThread ([this] { shaders.clear(); });
        SourceShader::setRenderSize (1280, 720);
    }

    std::string write (const juce::String& name, const juce::String& text)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText (text);
        return file.getFullPathName().toStdString();
    }

    SourceShader& load (const std::string& path, double timeMs = 0.0)
    {
        shaders.push_back (std::make_unique<SourceShader>());
        auto& shader = *shaders.back();
        shader.setTime (timeMs);
        EXPECT_TRUE (shader.open (path, false));
        onRenderThread ([&] { EXPECT_TRUE (shader.load (path)); });
        return shader;
    }

    /** Renders one frame (forced) and answers the centre pixel as red, green, blue, alpha. */
    std::vector<int> render (SourceShader& shader, bool force = true)
    {
        std::vector<std::uint8_t> pixels;
        onRenderThread ([&] {
            shader.update (force);
            pixels = readTexture (shader.getTextureName());
        });
        if (pixels.empty())
            return {};
        const auto width = (size_t) shader.getWidth(), centre = ((size_t) shader.getHeight() / 2 * width + width / 2) * 4;
        return { pixels[centre + 2], pixels[centre + 1], pixels[centre], pixels[centre + 3] };
    }

    static void expectColour (const std::vector<int>& expected, const std::vector<int>& pixel)
    {
        ASSERT_EQ (4u, pixel.size());
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR (expected[i], pixel[i], 2) << "channel " << i;
    }

    std::vector<std::unique_ptr<SourceShader>> shaders;
};

TEST_F (SourceShaderTest, EachConventionGetsItsUniformsAndABrokenProgramStaysMagenta)
{
    auto& plain = load (write ("Plain.glsl", "uniform float time;\nuniform vec2 resolution;\n"
                                             "void main() { gl_FragColor = vec4(time, resolution.x / 64.0, resolution.y / 64.0, 1.0); }"));
    plain.setTime (1000.0);
    plain.setTime (1500.0);
    EXPECT_FLOAT_EQ (1.5f, plain.getTimeSeconds());
    EXPECT_FLOAT_EQ (0.5f, plain.getTimeDelta());
    plain.setTime (250.0);
    expectColour ({ 64, 128, 64 }, render (plain)); // 0.25, 32/64, 16/64
    EXPECT_FALSE (plain.setInputValue ("level", 0.5)) << "a plain shader has no inputs";

    auto& isf = load (write ("Level.glsl", R"(/*{ "INPUTS": [
        { "NAME": "level", "TYPE": "float", "DEFAULT": 12, "MIN": 10, "MAX": 20 },
        { "NAME": "on", "TYPE": "bool", "DEFAULT": true },
        { "NAME": "tint", "TYPE": "color", "DEFAULT": [0.0, 0.5, 1.0] } ]}*/
        void main() { gl_FragColor = vec4(level / 20.0, tint.g, on ? RENDERSIZE.x / 64.0 : 0.0, 1.0); })"));
    expectColour ({ 153, 128, 128 }, render (isf));
    EXPECT_TRUE (isf.setInputValue ("level", 0.5)); // 10 + 0.5 × (20 − 10)
    EXPECT_TRUE (isf.setInputValue ("nothing", 0.5));
    EXPECT_TRUE (isf.setInputValue ("level", std::nan (""))); // kept as it was
    expectColour ({ 191, 128, 128 }, render (isf));
    isf.setInputValue ("on", false);
    expectColour ({ 191, 128, 0 }, render (isf));

    auto& toy = load (write ("Toy.glsl", "#pragma shadertoy;\n#pragma input iChannel0 \"Missing.png\"\n"
                                         "void mainImage(out vec4 c, in vec2 p) { c = vec4(iResolution.x / 64.0, iGlobalTime, iChannelTime[3] + texture2D(iChannel0, vec2(0.5)).a * 0.0, 1.0); }"), 500.0);
    expectColour ({ 128, 128, 128 }, render (toy)); // a channel without picture still renders

    auto& broken = load (write ("Broken.glsl", "void main() { gl_FragColor = nonsense; }"));
    EXPECT_FALSE (broken.getDescription()->isCompiled());
    expectColour ({ 255, 0, 255 }, render (broken));
    auto& missing = load (folder.getChildFile ("Missing.glsl").getFullPathName().toStdString());
    expectColour ({ 255, 0, 255 }, render (missing));
    auto& hostile = load ("/shaders/\xc0\xae\xc0\xae.glsl"); // overlong UTF-8 names no file
    expectColour ({ 255, 0, 255 }, render (hostile));
}

TEST_F (SourceShaderTest, AnInactiveShaderRendersOnlyWhenForcedAndAShadertoyChannelReadsItsPicture)
{
    juce::Image picture (juce::Image::RGB, 4, 4, true);
    picture.clear (picture.getBounds(), juce::Colour (0, 0, 200));
    {
        juce::FileOutputStream out (folder.getChildFile ("Blue.png"));
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }
    auto& toy = load (write ("Channel.glsl", "#pragma shadertoy;\n#pragma input iChannel0 \"Blue.png\"\n"
                                             "void mainImage(out vec4 c, in vec2 p) { c = vec4(iChannelResolution[0].x / 8.0, 0.0, texture2D(iChannel0, vec2(0.5)).b, 1.0); }"));
    expectColour ({ 128, 0, 200 }, render (toy));
    EXPECT_EQ (1, toy.getFrameIndex());
    render (toy, false);
    EXPECT_EQ (1, toy.getFrameIndex()) << "not active";
    toy.setActive (true);
    render (toy, false);
    EXPECT_EQ (2, toy.getFrameIndex());
}

TEST_F (SourceShaderTest, ABuiltInChannelPictureIsFoundByItsNameAndAnUnknownOneLeavesTheChannelBlank)
{
    // The built-in noise picture is 64 × 64; an unknown name, or a name that only looks built-in,
    // gives the channel no picture (resolution 0) and the shader still draws.
    auto& toy = load (write ("BuiltIn.glsl", "#pragma shadertoy;\n#pragma input iChannel0 \"%builtin%/tex10.png\"\n"
                                             "#pragma input iChannel1 \"%builtin%/tex99.png\"\n#pragma input iChannel2 \"%builtin%/../tex10.png\"\n"
                                             "void mainImage(out vec4 c, in vec2 p) { c = vec4(iChannelResolution[0].x / 128.0, "
                                             "iChannelResolution[1].x + iChannelResolution[2].x, iChannelResolution[0].y / 256.0, 1.0); }"));
    expectColour ({ 128, 0, 64 }, render (toy));
}

TEST_F (SourceShaderTest, AShaderThatTakesTooLongAFrameIsTakenOffUntilItsFileChanges)
{
    struct LimitRestored
    {
        ~LimitRestored() { video::FrameTimeWatchdog::setLimitMs (video::FrameTimeWatchdog::defaultLimitMs); }
    } restore;
    video::FrameTimeWatchdog::setLimitMs (40.0);
    // Tens of millions of dependent steps for 512 pixels: far beyond 40 ms on any GPU we run on.
    const juce::String slow ("uniform float time;\n"
                             "void main() { float v = time + gl_FragCoord.x * 0.001;\n"
                             "  for (int i = 0; i < 400000; ++i) v = fract(v * 1.61803 + sin(v * 7.0 + float(i)));\n"
                             "  gl_FragColor = vec4(0.0, 1.0, v * 0.001, 1.0); }");
    const auto path = write ("Slow.glsl", slow);
    auto& heavy = load (path);
    auto& light = load (write ("Light.glsl", "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }"));
    expectColour ({ 0, 255, 0 }, render (heavy)); // drawn until it has been measured long enough
    for (int frame = 0; frame < 10 && ! heavy.isStoppedByWatchdog(); ++frame)
    {
        render (heavy);
        render (light);
    }
    ASSERT_TRUE (heavy.isStoppedByWatchdog());
    expectColour ({ 255, 0, 255 }, render (heavy));
    expectColour ({ 255, 0, 255 }, render (heavy)); // it stays off
    EXPECT_FALSE (light.isStoppedByWatchdog());
    expectColour ({ 0, 0, 255 }, render (light));
    EXPECT_TRUE (folder.getChildFile ("logs/render.log").loadFileAsString().contains ("over the limit")) << "the user can learn why";

    // A new render size rebuilds the same program: it stays off.
    SourceShader::setRenderSize (16, 16);
    expectColour ({ 255, 0, 255 }, render (heavy));
    EXPECT_TRUE (heavy.isStoppedByWatchdog());
    // The file changes: the new program gets its chance.
    juce::File (path).replaceWithText ("void main() { gl_FragColor = vec4(1.0, 1.0, 0.0, 1.0); }");
    juce::File (path).setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    onRenderThread ([&] { heavy.load (path); });
    EXPECT_FALSE (heavy.isStoppedByWatchdog());
    expectColour ({ 255, 255, 0 }, render (heavy));
}

TEST_F (SourceShaderTest, AShadertoySoundChannelCarriesTheOwnersSpectrumAndWaveform)
{
    // The owner has heard nothing yet: a spectrum of 0 and a waveform of 0, which is mid-grey.
    video::SamplerCoreRenderTree owner (64, nullptr);
    shaders.push_back (std::make_unique<SourceShader>());
    auto& toy = *shaders.back();
    toy.setOwner (&owner);
    const auto path = write ("Sound.glsl", "#pragma shadertoy;\n#pragma input iChannel0 \"audio\"\n"
                                           "void mainImage(out vec4 c, in vec2 p) { c = vec4(texture2D(iChannel0, vec2(0.5, 0.25)).r, "
                                           "texture2D(iChannel0, vec2(0.5, 0.75)).r, iChannelResolution[0].x / 1024.0, 1.0); }");
    onRenderThread ([&] { toy.load (path); });
    expectColour ({ 0, 128, 128 }, render (toy));
    onRenderThread ([&] { toy.unload(); }); // tells the owner it no longer reads the sound
}

TEST_F (SourceShaderTest, ANewRenderSizeOrAChangedFileRebuildsUnderANewTextureName)
{
    const auto path = write ("Live.glsl", "#pragma autoreload;\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }");
    auto& shader = load (path);
    auto& other = load (write ("Still.glsl", "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }"));
    EXPECT_TRUE (shader.takeTextureChanged());
    EXPECT_FALSE (shader.takeTextureChanged());
    const auto first = shader.getTextureName();
    onRenderThread ([&] { shader.load (path); }); // unchanged: kept
    EXPECT_EQ (first, shader.getTextureName());
    EXPECT_FALSE (shader.takeTextureChanged());

    SourceShader::setRenderSize (48, 24);
    expectColour ({ 255, 0, 0 }, render (shader));
    render (other);
    EXPECT_NE (first, shader.getTextureName());
    EXPECT_TRUE (shader.takeTextureChanged());
    EXPECT_FALSE (shader.takeTextureChanged());
    EXPECT_TRUE (other.takeTextureChanged());
    std::vector<std::uint8_t> pixels;
    onRenderThread ([&] { pixels = readTexture (shader.getTextureName()); });
    EXPECT_EQ ((size_t) 48 * 24 * 4, pixels.size());

    // The file changes on disk: the watcher's notice makes the next update rebuild it.
    const auto before = shader.getTextureName();
    juce::File (path).replaceWithText ("#pragma autoreload;\nvoid main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }");
    juce::File (path).setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! render (shader).empty() && shader.getTextureName() != before; }, 20000));
    expectColour ({ 0, 0, 255 }, render (shader));
    EXPECT_TRUE (shader.takeTextureChanged());
}

TEST_F (SourceShaderTest, ShadersDestroyedWhileTheirFilesKeepChangingLeaveNothingBehind)
{
    const auto path = write ("Busy.glsl", "#pragma autoreload;\nvoid main() { gl_FragColor = vec4(1.0); }");
    std::atomic<bool> stop { false };
    std::thread writer ([&] {
        for (int i = 0; ! stop.load(); ++i)
            juce::File (path).replaceWithText ("#pragma autoreload;\n// " + juce::String (i) + "\nvoid main() { gl_FragColor = vec4(1.0); }");
    });
    for (int round = 0; round < 20; ++round)
    {
        auto& shader = load (path);
        render (shader);
        onRenderThread ([this] { shaders.pop_back(); });
    }
    stop.store (true);
    writer.join();
}

} // namespace source_shader_test
} // namespace video_test
