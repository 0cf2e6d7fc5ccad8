#include "CoreFixture.h"

#include "video/core/EmbeddedShaders.h"
#include "video/core/ShaderText.h"

#include <OGRE/OgreException.h>
#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreGpuProgramManager.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreResourceGroupManager.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace video_test
{
namespace built_in_shaders_test
{

class BuiltInShadersTest : public CoreTest
{
protected:
    juce::StringArray builtInNames (const juce::String& pattern)
    {
        juce::StringArray names;
        video::forEachEmbeddedResource ([&] (const video::EmbeddedFile& file) {
            if (juce::String (file.path).matchesWildcard (pattern, true))
                names.add (file.path);
        });
        return names;
    }
};

TEST_F (BuiltInShadersTest, OgreReadsTheArchiveWithIncludesExpanded)
{
    startAndWaitUntilReady();
    onRenderThread ([this] {
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        const auto source = groups.openResource ("zentrova_fx_volume.glsl", "Popular")->getAsString();
        EXPECT_EQ (std::string::npos, source.find ("#pragma include("));
        EXPECT_NE (std::string::npos, source.find ("uniform float intensity;"));

        juce::StringArray programs;
        const auto found = groups.findResourceNames ("Popular", "*.PROGRAM");
        for (const auto& name : *found)
            programs.add (name);
        EXPECT_EQ (builtInNames ("*.program"), programs);

        EXPECT_FALSE (groups.resourceExists ("Popular", "no such shader.glsl"));
        for (const auto& name : builtInNames ("*"))
            EXPECT_TRUE (groups.resourceExists ("Popular", name.toStdString())) << name;
        auto* archive = groups.findResourceFileInfo ("Popular", "zentrova_colors.glsl")->front().archive;
        ASSERT_NE (nullptr, archive);
        // Built-in pictures are served as stored, under either separator.
        int size = 0;
        const auto* stored = video::getEmbeddedResource ("shadertoy\\tex05.jpg", size);
        ASSERT_NE (nullptr, stored);
        const auto picture = archive->open ("shadertoy/tex05.jpg");
        EXPECT_EQ ("shadertoy/tex05.jpg", picture->getName());
        EXPECT_EQ (std::string ((const char*) stored, (size_t) size), picture->getAsString());
        EXPECT_EQ (0u, archive->open ("no such shader.glsl")->size());
        auto* writable = const_cast<Ogre::Archive*> (archive);
        EXPECT_THROW (writable->create ("new.glsl"), Ogre::Exception);
        EXPECT_THROW (writable->remove ("zentrova_colors.glsl"), Ogre::Exception);
    });
}

TEST_F (BuiltInShadersTest, EveryBuiltInProgramCompilesWithOgre)
{
    startAndWaitUntilReady();
    onRenderThread ([] {
        auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
        for (const auto& [handle, resource] : programs.getResourceIterator())
        {
            auto program = std::static_pointer_cast<Ogre::HighLevelGpuProgram> (resource);
            if (program->getGroup() != "Popular" || program->getLanguage() != "glsl")
                continue;
            program->load();
            EXPECT_FALSE (program->hasCompileError()) << program->getName();
            EXPECT_TRUE (program->isLoaded()) << program->getName();
        }

        auto& known = Ogre::GpuProgramManager::getSingleton();
        for (const char* name : { "zentrova_fx_identity", "zentrova_fx_charcoal", "zentrova_fx_picturecontrol",
                                  "zentrova_fx_zoomBlur", "zentrova_color_magenta", "zentrova_sampler_mixer_split",
                                  "zentrova_sampler_transition_screen", "zentrova_sampler_transition_fixed_stripes",
                                  "zentrova_transition_wipe_AL_CL_BR_DR", "zentrova_transition_fade_AL_CL_BR_DR",
                                  "zentrova_transition_add_AT_CT_BT_DT", "zentrova_transition_fade_AT_CT_BT_DT",
                                  "zentrova_transition_swap_AT_CL_BR_DT", "zentrova_sampler_transition_layered_keys0_colours0_inputs4_blends1",
                                  "zentrova_sampler_transition_stripes_keys1_colours0_inputs8_blends123",
                                  "zentrova_sampler_transition_layered_inv_keys0_colours0_inputs2_blends13_placed" })
            EXPECT_TRUE (known.resourceExists (name, "Popular")) << name;
        // The routing variants replace the plain names; the sandbox declares nothing.
        for (const char* name : { "zentrova_transition_fade", "zentrova_transition_wipe", "zentrova_sandbox" })
            EXPECT_FALSE (known.resourceExists (name, "Popular")) << name;
    });
    // Ogre reports a script or parameter it could not take only in its log.
    juce::StringArray complaints;
    for (const auto& line : juce::StringArray::fromLines (folder.getChildFile ("logs/render.log").loadFileAsString()))
        if (line.containsIgnoreCase ("error") && ! line.contains ("_EXTENSIONS"))
            complaints.add (line);
    EXPECT_TRUE (complaints.isEmpty()) << complaints.joinIntoString ("\n");
}

/** A built-in program drawn with solid inputs, and the colour it must give (0..255). */
struct Drawing
{
    const char* program;
    std::vector<std::array<double, 4>> inputs;
    std::vector<std::pair<const char*, double>> parameters;
    int r, g, b;
};

juce::var asVar (const Drawing& drawing)
{
    juce::Array<juce::var> inputs;
    for (const auto& colour : drawing.inputs)
        inputs.add (juce::Array<juce::var> { colour[0], colour[1], colour[2], colour[3] });
    return inputs;
}

juce::var parametersOf (const Drawing& drawing)
{
    auto* object = new juce::DynamicObject();
    for (const auto& [name, value] : drawing.parameters)
        object->setProperty (name, value);
    return object;
}

TEST_F (BuiltInShadersTest, ProgramsDrawWhatTheirNamesSay)
{
    startAndWaitUntilReady();
    constexpr std::array<double, 4> red { 1, 0, 0, 1 }, green { 0, 1, 0, 1 }, blue { 0, 0, 1, 1 },
        black { 0, 0, 0, 1 }, white { 1, 1, 1, 1 }, grey { 0.2, 0.4, 0.6, 1 };
    const Drawing drawings[] = {
        { "zentrova_color_orange", {}, {}, 255, 204, 0 },
        { "zentrova_color_red", {}, {}, 255, 0, 0 },
        { "zentrova_color_magenta", {}, {}, 255, 0, 255 },
        { "zentrova_fx_identity", { grey }, {}, 51, 102, 153 },
        { "zentrova_fx_volume", { white }, { { "intensity", 0.5 } }, 128, 128, 128 },
        { "zentrova_fx_picturecontrol", { grey }, {}, 51, 102, 153 }, // its defaults leave the picture unchanged
        // The values the picture commands send: for 0.5, hue 0 and the others 1, the picture as it is.
        { "zentrova_fx_picturecontrol", { grey }, { { "hueM", 0.0 }, { "contrastM", 1.0 }, { "brightnessM", 1.0 } }, 51, 102, 153 },
        { "zentrova_fx_picturecontrol", { grey }, { { "brightnessM", 0.5 } }, 26, 51, 77 },
        { "zentrova_fx_picturecontrol", { red }, { { "hueM", 1.0 } }, 0, 255, 255 }, // half a turn: red becomes cyan
        { "zentrova_fx_picturecontrol", { grey }, { { "saturationM", -1.0 } }, 93, 93, 93 }, // below 0 counts as 0: grey
        { "zentrova_fx_contrastmore", { grey }, { { "intensity", 0.0 }, { "parameter", 0.0 } }, 51, 102, 153 },
        { "zentrova_fx_timedFade", { white }, { { "fxStartTime", 1.0e6 } }, 255, 255, 255 }, // not started yet
        { "zentrova_fx_flash", { black }, { { "barClock", 0.0 }, { "flashG", 0.0 } }, 255, 0, 255 },
        // Fader: A and C on the left, B and D on the right.
        { "zentrova_transition_fade_AL_CL_BR_DR", { red, blue, black, black }, { { "progress", 0.25 } }, 191, 0, 64 },
        { "zentrova_transition_fade_AL_CL_BR_DR", { red, blue, black, black }, { { "alphaM", 0.5 }, { "progress", 0.0 } }, 128, 0, 0 },
        { "zentrova_transition_add_AL_CL_BR_DR", { red, blue, black, black }, { { "progress", 0.5 } }, 255, 0, 255 },
        { "zentrova_transition_multiply_AL_CL_BR_DR", { white, grey, black, black }, { { "progress", 1.0 } }, 51, 102, 153 },
        // All past the fader: screened over whatever the fader shows.
        { "zentrova_transition_volume_AT_CT_BT_DT", { red, green, black, black }, {}, 255, 255, 0 },
        { "zentrova_transition_wipe_AL_CL_BR_DR", { red, blue, black, black }, { { "progress", 0.0 } }, 255, 0, 0 },
        { "zentrova_transition_wipe_AL_CL_BR_DR", { red, blue, black, black }, { { "progress", 1.0 } }, 0, 0, 255 },
        { "zentrova_transition_flash_AL_CL_BR_DR", { red, blue, black, black }, { { "progress", 0.5 } }, 255, 255, 255 },
        // Mixers of one sampler: premultiplied layers.
        { "zentrova_sampler_mixer_layered", { red, green, black, black },
          { { "alphaB", 0.5 }, { "alphaC", 0.0 }, { "alphaD", 0.0 } }, 128, 128, 0 },
        // An input's ratio multiplies its coordinates about the centre: 2 shows it whole at half
        // size (the centre still on it), 1000 shrinks it to nothing, 0 spreads its centre over the
        // picture, and a ratio that is not a number shows nothing rather than what the sampler makes of it.
        { "zentrova_sampler_mixer_layered", { red, green, black, black },
          { { "alphaB", 0.0 }, { "alphaC", 0.0 }, { "alphaD", 0.0 }, { "textureRatioA", 2.0 } }, 255, 0, 0 },
        { "zentrova_sampler_mixer_layered", { red, green, black, black },
          { { "alphaB", 0.0 }, { "alphaC", 0.0 }, { "alphaD", 0.0 }, { "textureRatioA", 1000.0 } }, 0, 0, 0 },
        { "zentrova_sampler_mixer_layered", { red, green, black, black },
          { { "alphaB", 0.0 }, { "alphaC", 0.0 }, { "alphaD", 0.0 }, { "textureRatioA", 0.0 } }, 255, 0, 0 },
        { "zentrova_sampler_mixer_layered", { red, green, black, black },
          { { "alphaB", 0.0 }, { "alphaC", 0.0 }, { "alphaD", 0.0 }, { "textureRatioA", std::nan ("") } }, 0, 0, 0 },
        // Master mixes: only the active inputs count.
        { "zentrova_sampler_transition_screen", { red, green, blue, black, black, black, black, black },
          { { "samplerAIsActive", 1.0 } }, 255, 0, 0 },
        { "zentrova_sampler_transition_add", { red, green, blue, black, black, black, black, black },
          { { "samplerAIsActive", 1.0 }, { "samplerBIsActive", 1.0 }, { "alphaM", 0.5 } }, 128, 128, 0 },
        { "zentrova_sampler_transition_multiply", { red, green, blue, black, black, black, black, black }, {}, 0, 0, 0 },
        { "zentrova_sampler_transition_layered", { red, green, blue, black, black, black, black, black },
          { { "samplerAIsActive", 1.0 }, { "samplerBIsActive", 1.0 } }, 255, 0, 0 },
        { "zentrova_sampler_transition_layered_inv", { red, green, blue, black, black, black, black, black },
          { { "samplerAIsActive", 1.0 }, { "samplerBIsActive", 1.0 } }, 0, 255, 0 },
        // The mixes' variants leave out what the mixer knows to be off: inputs past D, colour
        // controls, keys, blend modes not compiled in (A added to B makes yellow, laid over it
        // red); the full variant keeps them.
        { "zentrova_sampler_transition_add", { black, black, black, black, green, black, black, black },
          { { "samplerEIsActive", 1.0 } }, 0, 255, 0 },
        { "zentrova_sampler_transition_add_keys1_colours1_inputs4_blends123", { black, black, black, black, green, black, black, black },
          { { "samplerEIsActive", 1.0 } }, 0, 0, 0 },
        { "zentrova_sampler_transition_layered_keys0_colours1_inputs4_blends123", { red, black, black, black, black, black, black, black },
          { { "samplerAIsActive", 1.0 }, { "brightnessA", 0.0 } }, 0, 0, 0 },
        { "zentrova_sampler_transition_layered_keys1_colours0_inputs8_blends123", { red, black, black, black, black, black, black, black },
          { { "samplerAIsActive", 1.0 }, { "brightnessA", 0.0 } }, 255, 0, 0 },
        { "zentrova_sampler_transition_layered_keys0_colours0_inputs4_blends1", { red, green, black, black, black, black, black, black },
          { { "samplerAIsActive", 1.0 }, { "samplerBIsActive", 1.0 }, { "blendModeA", 1.0 } }, 255, 255, 0 },
        { "zentrova_sampler_transition_layered_keys0_colours0_inputs4_blends0", { red, green, black, black, black, black, black, black },
          { { "samplerAIsActive", 1.0 }, { "samplerBIsActive", 1.0 }, { "blendModeA", 1.0 } }, 255, 0, 0 },
        { "zentrova_sampler_transition_layered_keys0_colours0_inputs4_blends23", { red, green, black, black, black, black, black, black },
          { { "samplerAIsActive", 1.0 }, { "samplerBIsActive", 1.0 }, { "blendModeA", 1.0 } }, 255, 0, 0 },
        { "zentrova_sampler_transition_layered_keys0_colours0_inputs4_blends3", { red, green, black, black, black, black, black, black },
          { { "samplerAIsActive", 1.0 }, { "samplerBIsActive", 1.0 }, { "blendModeA", 3.0 } }, 255, 255, 0 },
        { "zentrova_sampler_transition_screen_keys0_colours0_inputs8_blends123", { red, black, black, black, black, black, black, black },
          { { "samplerAIsActive", 1.0 }, { "samplerKeyAIsActive", 1.0 }, { "samplerKeyAToleranceParam1", 2.0 },
            { "samplerKeyAToleranceParam2", 3.0 } }, 255, 0, 0 },
    };
    for (const auto& drawing : drawings)
    {
        SCOPED_TRACE (drawing.program + juce::String (" ") + juce::JSON::toString (parametersOf (drawing), true));
        core->post (ControlMessage (-1, TestRenderTree::showProgram, drawing.program, asVar (drawing), parametersOf (drawing)));
        expectCentre (drawing.r, drawing.g, drawing.b);
    }
    test_support::runPostedMessages();
    EXPECT_TRUE (listener.errors.isEmpty()) << listener.errors.joinIntoString ("\n");
}

/** The inputs a mix's variant reads, and which input is off and which at zero opacity (-1: none). */
struct ReadInputs
{
    int count, off, transparent;
};

/** A master mix, and whether it blends each column by its mode (else it reads no mode). */
struct Mix
{
    const char* name;
    bool blendsByModes;
};

TEST_F (BuiltInShadersTest, EachMixReadingFewerInputsAndModesDrawsWhatItsFullVariantDraws)
{
    // The mixer compiles a mix with the inputs up to the last one that shows: an input off, or on
    // at zero opacity, reads as transparent black whether its texture is sampled or not, before
    // the last input read or after it; an input on still counts as one where the mix counts them
    // (a stripe of its own, a factor of the product). Read where they lie over the picture (here,
    // untransformed, at the centre), the inputs give the same picture without their edges looked
    // for. It compiles only the blend modes of the inputs that show: one that does not leaves
    // those below it as they are in any mode. A mix that reads no modes draws without any.
    startAndWaitUntilReady();
    const Mix mixes[] = { { "layered", true }, { "layered_inv", true }, { "screen", false }, { "stripes", false },
                          { "fixed_stripes", false }, { "add", false }, { "multiply", false } };
    // Each input's mode, by its place in the pattern (A onwards, the pattern repeated): over,
    // add, multiply, screen, and two or three different ones together.
    const std::vector<int> modePatterns[] = { { 0 }, { 1 }, { 2 }, { 3 }, { 1, 3 }, { 0, 2, 1 }, { 3, 1, 0, 2 } };
    const ReadInputs cases[] = { { 1, -1, -1 }, { 1, 1, 2 }, { 2, 2, 3 }, { 2, -1, 2 }, { 4, 1, 2 }, { 4, 4, 5 }, { 8, 1, 2 }, { 8, -1, -1 } };
    Drawing drawing { nullptr, {}, {}, 0, 0, 0 };
    for (int input = 0; input < 8; ++input) // colours apart, each part opaque, so that every blend shows
        drawing.inputs.push_back ({ 0.15 + 0.1 * input, 0.9 - 0.1 * input, input % 2 == 0 ? 0.8 : 0.3, 0.6 + 0.05 * input });
    namespace modes = video::shader_text::blend_modes;
    for (const auto& mix : mixes)
        for (const auto& pattern : modePatterns)
            for (const auto& read : cases)
            {
                auto* parameters = new juce::DynamicObject();
                const juce::var keptParameters (parameters);
                int shownModes = modes::none;
                for (int input = 0; input < 8; ++input)
                {
                    const auto letter = juce::String::charToString ((juce::juce_wchar) ('A' + input));
                    const bool on = input != read.off && (input < read.count || input == read.transparent);
                    const int mode = pattern[(size_t) input % pattern.size()];
                    parameters->setProperty ("sampler" + letter + "IsActive", on ? 1.0 : 0.0);
                    parameters->setProperty ("alpha" + letter, input == read.transparent ? 0.0 : 0.8);
                    parameters->setProperty ("blendMode" + letter, (double) mode);
                    if (on && input != read.transparent && mix.blendsByModes)
                        shownModes |= modes::of ((float) mode);
                }
                parameters->setProperty ("inputXCount", 8.0);
                const auto full = std::string ("zentrova_sampler_transition_") + mix.name;
                const auto drawn = [&] (const std::string& program) {
                    core->post (ControlMessage (-1, TestRenderTree::showProgram, juce::String (program), asVar (drawing), keptParameters));
                    return centre();
                };
                const auto fullPixel = drawn (full);
                ASSERT_EQ (4, fullPixel.size());
                for (const bool placed : { false, true })
                {
                    const auto variant = full + video::shader_text::mixerVariantName (false, false, read.count, shownModes, placed).toStdString();
                    SCOPED_TRACE (variant + ", off " + std::to_string (read.off) + ", transparent " + std::to_string (read.transparent));
                    const auto pixel = drawn (variant);
                    ASSERT_EQ (4, pixel.size());
                    for (int channel = 0; channel < 4; ++channel)
                        EXPECT_NEAR ((int) fullPixel[channel], (int) pixel[channel], 1) << "channel " << channel;
                }
            }
    test_support::runPostedMessages();
    EXPECT_TRUE (listener.errors.isEmpty()) << listener.errors.joinIntoString ("\n");
}

TEST (BuiltInShaderSources, EverySourcePassesTheReferenceCompiler)
{
    const auto folder = test_support::createUniqueTempFolder ("shader-sources-");
    // A source is compiled for the stage its program script declares it for.
    const auto isVertexSource = [] (const juce::String& name) {
        int size = 0;
        const auto* script = video::getEmbeddedResource (name.upToLastOccurrenceOf (".", false, false) + ".program", size);
        return script != nullptr && video::shader_text::decode (script, size).trimStart().startsWith ("vertex_program");
    };
    const auto validate = [&folder, &isVertexSource] (const juce::String& name, const juce::String& defines) {
        int size = 0;
        const auto* bytes = video::getEmbeddedResource (name, size);
        ASSERT_NE (nullptr, bytes) << name;
        const auto file = folder.getChildFile (isVertexSource (name) ? "shader.vert" : "shader.frag");
        file.replaceWithText (video::shader_text::expandIncludes (video::shader_text::decode (bytes, size)));

        juce::StringArray command { "glslangValidator", "-l" };
        command.addTokens (defines, " ", "");
        command.removeEmptyStrings();
        command.add (file.getFullPathName());
        juce::ChildProcess validator;
        ASSERT_TRUE (validator.start (command));
        const auto output = validator.readAllProcessOutput();
        EXPECT_EQ (0u, validator.getExitCode()) << name << " " << defines << "\n" << output;
    };
    // Routing defines are harmless to the shaders that do not read them.
    const juce::String routing ("-DrouteA=0 -DrouteC=1 -DrouteB=2 -DrouteD=1");
    int sources = 0;
    for (int i = 0; i < video::builtInShaderFilesCount; ++i)
    {
        const juce::String name (video::builtInShaderFiles[i].path);
        if (name.endsWith (".glsl") && ! name.startsWith ("zentrova_include_"))
        {
            validate (name, routing);
            ++sources;
        }
    }
    EXPECT_GT (sources, 0);
    for (const char* define : { "TRANSITIONADD", "TRANSITIONMULTIPLY", "TRANSITIONSCREEN", "TRANSITIONVOLUME" })
        validate ("zentrova_transition_fade.glsl", "-D" + juce::String (define) + "=1 " + routing);
    for (const char* define : { "COLOR_ORANGE", "COLOR_RED" })
        validate ("zentrova_colors.glsl", "-D" + juce::String (define) + "=1");
    folder.deleteRecursively();
}

} // namespace built_in_shaders_test
} // namespace video_test
