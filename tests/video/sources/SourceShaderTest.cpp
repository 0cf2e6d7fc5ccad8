#include "../core/CoreFixture.h"
#include "TextureReadBack.h"

#include "services/notices/UserNotices.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/MessageLoop.h"
#include "video/media/ShaderTrial.h"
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

// ISF files as other tools write them: every input type declared and fed, the sampling macros
// over a picture input (black, one pixel, while nothing is bound to it), the standard uniforms, and
// the GLSL the files use (precision qualifiers, array constructors, their own version line). The
// render size is 32 × 16; the centre pixel is read.
TEST_F (SourceShaderTest, IsfFilesCompileAndReceiveWhatTheirHeaderDeclares)
{
    const struct
    {
        const char* name;
        const char* text;
        std::vector<int> colour;
    } cases[] = {
        { "Inputs.glsl", R"(/*{ "ISFVSN": "2", "INPUTS": [
            { "NAME": "where", "TYPE": "point2D", "DEFAULT": [0.25, 0.75], "MIN": [0, 0], "MAX": [1, 1] },
            { "NAME": "mode", "TYPE": "long", "VALUES": [0, 1, 2], "LABELS": ["a", "b", "c"], "DEFAULT": 2 },
            { "NAME": "flash", "TYPE": "event" },
            { "NAME": "on", "TYPE": "bool", "DEFAULT": 1 },
            { "NAME": "tint", "TYPE": "color", "DEFAULT": [0.1, 0.2, 0.3, 1.0] } ]}*/
            void main() { gl_FragColor = vec4(where.x, where.y, float(mode) / 4.0 + (on ? 0.25 : 0.0) + (flash ? 0.5 : 0.0), tint.a); })",
          { 64, 191, 191 } },
        { "Macros.glsl", R"(/*{ "INPUTS": [ { "NAME": "inputImage", "TYPE": "image" } ] }*/
            void main() {
                vec4 c = IMG_THIS_PIXEL(inputImage) + IMG_THIS_NORM_PIXEL(inputImage)
                       + IMG_NORM_PIXEL(inputImage, isf_FragNormCoord) + IMG_PIXEL(inputImage, gl_FragCoord.xy);
                float standard = 0.0 * (TIME + TIMEDELTA + DATE.x + float(PASSINDEX) + vv_FragNormCoord.x);
                gl_FragColor = vec4(c.rgb + vec3(IMG_SIZE(inputImage).x * 0.25, RENDERSIZE.x / 64.0, float(FRAMEINDEX > 0)), 1.0) + standard;
            })",
          { 64, 128, 255 } },
        { "Field.glsl", R"(/*{ "INPUTS": [ { "NAME": "r", "TYPE": "bool", "DEFAULT": true } ] }*/
            void main() { vec4 srcPixel = vec4(0.5, 0.25, 0.0, 1.0); gl_FragColor = vec4(srcPixel.r, r ? srcPixel.g : 1.0, 0.0, 1.0); })",
          { 128, 64, 0 } },
        { "Modern.glsl", R"(/*{ "INPUTS": [] }*/
            precision highp float;
            const float weights[3] = float[3](0.25, 0.5, 0.75);
            void main() { highp vec2 p = isf_FragNormCoord; gl_FragColor = vec4(weights[0], weights[1], weights[2] + p.x * 0.0, 1.0); })",
          { 64, 128, 191 } },
        { "Versioned.glsl", "/*{ \"INPUTS\": [] }*/\n#version 120\n"
                          "void main() { float w[2] = float[2](0.5, 1.0); gl_FragColor = vec4(w[0], w[1], 0.0, 1.0); }",
          { 128, 255, 0 } },
    };
    for (const auto& c : cases)
    {
        auto& shader = load (write (c.name, c.text));
        EXPECT_TRUE (shader.getDescription()->isCompiled()) << c.name << ": " << shader.getDescription()->getCompileError();
        SCOPED_TRACE (c.name);
        expectColour (c.colour, render (shader));
    }
}

// A point input moves what the shader draws there, however it is given: a point that is no pair
// of finite numbers (as a hostile controller or a hand-edited file could send) leaves it in place.
TEST_F (SourceShaderTest, AnIsfPointInputMovesTheDrawnPointAndOnlyAPairOfNumbersMovesIt)
{
    auto& shader = load (write ("Dot.fs", R"(/*{ "INPUTS": [ { "NAME": "where", "TYPE": "point2D", "DEFAULT": [0.5, 0.5] } ] }*/
        void main() { gl_FragColor = vec4(distance(gl_FragCoord.xy, where * RENDERSIZE) < 2.5 ? 1.0 : 0.0, 0.0, 0.0, 1.0); })"));
    ASSERT_TRUE (shader.getDescription()->isCompiled()) << shader.getDescription()->getCompileError();
    // The lit pixels' centre, from the picture's lower left as gl_FragCoord counts, in 0..1.
    const auto litCentre = [&] {
        std::vector<std::uint8_t> pixels;
        onRenderThread ([&] {
            shader.update (true);
            pixels = readTexture (shader.getTextureName());
        });
        const int width = shader.getWidth(), height = shader.getHeight();
        double x = 0.0, y = 0.0, lit = 0.0;
        for (int row = 0; row < height && (size_t) (width * height * 4) == pixels.size(); ++row)
            for (int column = 0; column < width; ++column)
                if (pixels[((size_t) row * (size_t) width + (size_t) column) * 4 + 2] > 128)
                {
                    x += column + 0.5;
                    y += row + 0.5;
                    ++lit;
                }
        return lit > 0.0 ? std::make_pair (x / lit / width, y / lit / height) : std::make_pair (-1.0, -1.0);
    };
    const auto point = [] (juce::var x, juce::var y) { return juce::var (juce::Array<juce::var> { x, y }); };
    const auto expectAt = [&] (double x, double y) {
        const auto centre = litCentre();
        const auto cx = centre.first, cy = centre.second;
        EXPECT_NEAR (x, cx, 0.02);
        EXPECT_NEAR (y, cy, 0.04);
    };
    expectAt (0.5, 0.5);
    const struct
    {
        const char* what;
        juce::var value;
    } refused[] = {
        { "NaN", point (std::numeric_limits<double>::quiet_NaN(), 0.5) },
        { "infinity", point (0.5, std::numeric_limits<double>::infinity()) },
        { "texts", point ("0.1", "0.1") },
        { "three parts", juce::var (juce::Array<juce::var> { 0.1, 0.1, 0.1 }) },
        { "one number", juce::var (0.1) },
        { "nothing", juce::var() },
    };
    for (const auto& place : { std::pair { 0.25, 0.75 }, std::pair { 0.75, 0.25 } })
    {
        const auto [x, y] = place;
        SCOPED_TRACE (juce::String (x) + ", " + juce::String (y));
        onRenderThread ([&] { shader.setInputValue ("where", point (place.first, place.second)); });
        expectAt (x, y);
        for (const auto& r : refused)
        {
            SCOPED_TRACE (r.what);
            onRenderThread ([&] { shader.setInputValue ("where", r.value); });
            expectAt (x, y);
        }
    }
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
    const auto kept = notices::UserNotices::getInstance().getKept();
    EXPECT_TRUE (std::any_of (kept.begin(), kept.end(), [] (const auto& n) { return n.title == "Slow.glsl" && n.detail.contains ("over the limit"); }))
        << "the notification bar does not tell it";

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

// A file whose first frame would hold the driver up for minutes is tried in a copy of the program
// first: the copy is ended at the deadline and the file is never compiled here, where nothing
// could interrupt it; a file that draws in time is taken. Both show nothing while on trial.
TEST_F (SourceShaderTest, AFileThatHoldsUpTheDriverOnTrialIsNeverCompiledHereAndSaysWhy)
{
    struct TrialsOff
    {
        ~TrialsOff()
        {
            video::ShaderTrial::setTrialProgram ({});
            video::ShaderTrial::setDeadlineMs (video::ShaderTrial::defaultDeadlineMs);
        }
    } off;
    // Without the program the heavy file would be compiled here and hold the test up for minutes.
    const juce::File program (test_support::calderwaveExecutable());
    ASSERT_TRUE (program.existsAsFile()) << "no program to try shaders with at " << program.getFullPathName();
    video::ShaderTrial::setTrialProgram (program);
    video::ShaderTrial::setDeadlineMs (15000);
    // Forty loops of 65,535 dependent steps for each of the trial's pixels: far beyond minutes.
    juce::String heavyText ("uniform float time;\nvoid main() { float v = time + gl_FragCoord.x * 0.001;\n");
    for (int loop = 0; loop < 40; ++loop)
        heavyText << "  for (int i = 0; i < 65535; ++i) v = fract(v * 1.61803 + sin(v * 7.0 + float(i)));\n";
    heavyText << "  gl_FragColor = vec4(0.0, 1.0, v * 0.001, 1.0); }";

    auto& heavy = load (write ("Heavy.glsl", heavyText));
    auto& light = load (write ("Light.glsl", "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }"));
    const auto shows = [this] (SourceShader& shader, std::vector<int> colour) {
        return test_support::runMessageLoopUntil ([&] { return render (shader) == colour; }, 120000);
    };
    EXPECT_TRUE (shows (light, { 0, 0, 255, 255 })) << "a file that draws in time was never taken";
    EXPECT_TRUE (shows (heavy, { 255, 0, 255, 255 })) << "a file that holds the driver up was never refused";
    EXPECT_TRUE (heavy.getDescription()->getCompileError().contains ("held up the graphics driver")) << heavy.getDescription()->getCompileError();
    EXPECT_FALSE (heavy.getDescription()->isCompiled());
    const auto kept = notices::UserNotices::getInstance().getKept();
    EXPECT_TRUE (std::any_of (kept.begin(), kept.end(), [] (const auto& n) { return n.title == "Heavy.glsl" && n.detail.contains ("held up"); }))
        << "the notification bar does not tell it";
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

// Passes draw in order into their buffers, which later passes read by name; a persistent buffer
// keeps what it holds into the next frame, a plain one starts each frame black; a buffer's size
// follows its expression over the picture's.
TEST_F (SourceShaderTest, IsfPassesDrawIntoBuffersThatLaterPassesAndFramesRead)
{
    auto& shader = load (write ("Passes.glsl", R"isf(/*{ "INPUTS": [ { "NAME": "step", "TYPE": "float", "DEFAULT": 0.25 } ],
        "PASSES": [ { "TARGET": "reduced", "WIDTH": "$WIDTH / 2", "HEIGHT": "floor($HEIGHT / 2)" },
                    { "TARGET": "memory", "PERSISTENT": true }, { "TARGET": "scratch" }, {} ] }*/
        void main() {
            if (PASSINDEX == 0)
                gl_FragColor = vec4(0.5, 0.0, 0.0, RENDERSIZE.x / 64.0);
            else if (PASSINDEX == 1)
                gl_FragColor = IMG_THIS_NORM_PIXEL(memory) + vec4(0.0, step, 0.0, 0.0);
            else if (PASSINDEX == 2)
                gl_FragColor = IMG_THIS_NORM_PIXEL(scratch) + vec4(0.0, 0.0, step, 0.0);
            else
                gl_FragColor = vec4(IMG_NORM_PIXEL(reduced, isf_FragNormCoord).r + IMG_NORM_PIXEL(reduced, isf_FragNormCoord).a,
                                    IMG_THIS_NORM_PIXEL(memory).g, IMG_THIS_NORM_PIXEL(scratch).b + IMG_SIZE(reduced).x / 64.0, 1.0);
        })isf"));
    ASSERT_TRUE (shader.getDescription()->isCompiled()) << shader.getDescription()->getCompileError();
    // Each pass draws with a program of its own, PASSINDEX a constant in it.
    EXPECT_EQ (shader.getDescription()->getPassProgramNames().size(), 4u);
    // reduced: red 0.5 drawn at 16 × 8 (alpha 16/64); memory: 0.25 more green each frame; scratch: 0.25 blue each frame.
    expectColour ({ 191, 64, 128 }, render (shader));
    expectColour ({ 191, 128, 128 }, render (shader));
    expectColour ({ 191, 191, 128 }, render (shader));
}

// A FLOAT buffer keeps what a byte could not: a value past 1 and a step too small for 1/255.
// The same values in a plain buffer are cut to 1 and lost.
TEST_F (SourceShaderTest, AnIsfFloatBufferKeepsValuesAByteBufferCannot)
{
    auto& shader = load (write ("Float.fs", R"isf(/*{ "INPUTS": [],
        "PASSES": [ { "TARGET": "wide", "FLOAT": true }, { "TARGET": "narrow" },
                    { "TARGET": "fine", "FLOAT": true, "PERSISTENT": true }, {} ] }*/
        void main() {
            if (PASSINDEX == 0 || PASSINDEX == 1)
                gl_FragColor = vec4(4.0, 0.0, 0.0, 1.0);
            else if (PASSINDEX == 2)
                gl_FragColor = IMG_THIS_NORM_PIXEL(fine) + vec4(0.0, 0.0, 0.001, 0.0);
            else
                gl_FragColor = vec4(IMG_THIS_NORM_PIXEL(wide).r / 8.0, IMG_THIS_NORM_PIXEL(narrow).r / 8.0,
                                    IMG_THIS_NORM_PIXEL(fine).b * 100.0, 1.0);
        })isf"));
    ASSERT_TRUE (shader.getDescription()->isCompiled()) << shader.getDescription()->getCompileError();
    // 0.001 a frame: 0.1 blue after one frame (26 of 255), 0.2 after two.
    expectColour ({ 128, 32, 26 }, render (shader));
    expectColour ({ 128, 32, 51 }, render (shader));
}

TEST_F (SourceShaderTest, IsfImportedPicturesAreReadFromBesideTheFileTheRightWayUp)
{
    // Red above, blue below, as the picture file stores it; a picture beyond the folder is no import.
    juce::Image picture (juce::Image::RGB, 6, 4, true);
    picture.clear ({ 0, 0, 6, 2 }, juce::Colour (200, 0, 0));
    picture.clear ({ 0, 2, 6, 2 }, juce::Colour (0, 0, 200));
    for (const auto& file : { folder.getChildFile ("pictures/Halves.png"), folder.getSiblingFile ("Outside.png") })
    {
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }
    const auto outside = "../" + folder.getSiblingFile ("Outside.png").getFileName();
    auto& shader = load (write ("Imports.fs", R"(/*{ "INPUTS": [], "IMPORTED": { "halves": { "PATH": "pictures/Halves.png" },
        "escaped": { "PATH": ")" + outside + R"(" }, "missing": { "PATH": "Nothing.png" } } }*/
        void main() {
            gl_FragColor = vec4(IMG_NORM_PIXEL(halves, vec2(0.5, 0.75)).r, IMG_SIZE(halves).x / 8.0,
                                IMG_NORM_PIXEL(halves, vec2(0.5, 0.25)).b + IMG_NORM_PIXEL(escaped, vec2(0.5)).r
                                    + IMG_NORM_PIXEL(missing, vec2(0.5)).r, 1.0);
        })"));
    ASSERT_TRUE (shader.getDescription()->isCompiled()) << shader.getDescription()->getCompileError();
    expectColour ({ 200, 191, 200 }, render (shader));
    folder.getSiblingFile ("Outside.png").deleteFile();
}

TEST_F (SourceShaderTest, AnIsfFilesOwnVertexShaderRunsWithTheHeadersInputsAndItsErrorsAreTold)
{
    const juce::String fragment = R"(/*{ "INPUTS": [ { "NAME": "level", "TYPE": "float", "DEFAULT": 0.25 } ] }*/
        varying vec2 shifted;
        void main() { gl_FragColor = vec4(shifted, level, 1.0); })";
    write ("Shifted.vs", R"(varying vec2 shifted;
        void main() {
            isf_vertShaderInit();
            shifted = vec2(isf_FragNormCoord.x * 0.5 + level, RENDERSIZE.y / 64.0);
        })");
    auto& shader = load (write ("Shifted.fs", fragment));
    ASSERT_TRUE (shader.getDescription()->isCompiled()) << shader.getDescription()->getCompileError();
    // At the centre: half of 0.5 plus the level, and the render height of 16 over 64.
    expectColour ({ 128, 64, 64 }, render (shader));

    write ("Broken.vs", "void main() { isf_vertShaderInit(); gl_Position = undeclared; }");
    auto& broken = load (write ("Broken.fs", fragment));
    EXPECT_FALSE (broken.getDescription()->isCompiled());
    EXPECT_TRUE (broken.getDescription()->getCompileError().contains ("undeclared")) << broken.getDescription()->getCompileError();
    expectColour ({ 255, 0, 255 }, render (broken));
}

TEST_F (SourceShaderTest, IsfSoundInputsCarryTheOwnersSpectrumAndWaveAsOneRowEach)
{
    // Nothing heard yet: a spectrum of 0 and a wave of 0, which is mid-grey. Without an owner the
    // inputs are black pictures of one pixel.
    const auto path = write ("SoundIsf.glsl", R"(/*{ "INPUTS": [ { "NAME": "wave", "TYPE": "audio" }, { "NAME": "fft", "TYPE": "audioFFT" } ] }*/
        void main() { gl_FragColor = vec4(IMG_NORM_PIXEL(fft, vec2(0.5, 0.5)).r, IMG_NORM_PIXEL(wave, vec2(0.5, 0.5)).r,
                                          IMG_SIZE(wave).x / 1024.0 + IMG_SIZE(fft).y * 0.0, 1.0); })");
    video::SamplerCoreRenderTree owner (64, nullptr);
    shaders.push_back (std::make_unique<SourceShader>());
    auto& heard = *shaders.back();
    heard.setOwner (&owner);
    onRenderThread ([&] { heard.load (path); });
    expectColour ({ 0, 128, (int) std::lround (video::SamplerCoreRenderTree::getAnalysisBufferSize() / 1024.0 * 255.0) }, render (heard));

    auto& alone = load (path);
    expectColour ({ 0, 0, 0 }, render (alone));
    onRenderThread ([&] { heard.unload(); }); // tells the owner it no longer reads the sound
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
