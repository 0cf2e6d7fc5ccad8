#include "CoreFixture.h"

#include "video/core/EmbeddedShaders.h"
#include "video/core/ShaderText.h"

#include <OGRE/OgreException.h>
#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreGpuProgramManager.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreResourceGroupManager.h>

namespace video_test
{
namespace built_in_shaders_test
{

class BuiltInShadersTest : public CoreTest
{
protected:
    /** Runs the check on the render thread, where Ogre may be used. */
    void onRenderThread (std::function<void()> check)
    {
        tree->onHook = [check = std::move (check)] {
            try
            {
                check();
            }
            catch (const std::exception& e)
            {
                ADD_FAILURE() << e.what();
            }
        };
        ASSERT_EQ (Outcome::handled, core->send (ControlMessage (-1, TestRenderTree::runHook), 60000)->getOutcome());
    }

    juce::StringArray builtInNames (const juce::String& pattern)
    {
        juce::StringArray names;
        for (int i = 0; i < video::builtInShaderFilesCount; ++i)
            if (juce::String (video::builtInShaderFiles[i].path).matchesWildcard (pattern, true))
                names.add (video::builtInShaderFiles[i].path);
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
        int compiled = 0;
        for (const auto& [handle, resource] : programs.getResourceIterator())
        {
            auto program = std::static_pointer_cast<Ogre::HighLevelGpuProgram> (resource);
            if (program->getGroup() != "Popular" || program->getLanguage() != "glsl")
                continue;
            program->load();
            EXPECT_FALSE (program->hasCompileError()) << program->getName();
            EXPECT_TRUE (program->isLoaded()) << program->getName();
            ++compiled;
        }
        EXPECT_EQ (2 + 3 + 5 * 16, compiled); // two FX, three colours, five transitions by sixteen routings

        for (const char* name : { "zentrova_fx_identity", "zentrova_fx_volume", "zentrova_color_magenta",
                                  "zentrova_transition_fade_AL_CL_BR_DR",
                                  "zentrova_transition_add_AT_CT_BT_DT" })
            EXPECT_TRUE (Ogre::GpuProgramManager::getSingleton().resourceExists (name, "Popular")) << name;
        // The routing variants replace the plain name.
        EXPECT_FALSE (Ogre::GpuProgramManager::getSingleton().resourceExists ("zentrova_transition_fade", "Popular"));
    });
}

struct SolidColour
{
    const char* program;
    int r, g, b;
};

TEST_F (BuiltInShadersTest, TheTestColoursDrawWhatTheirNamesSay)
{
    startAndWaitUntilReady();
    const SolidColour colours[] = { { "zentrova_color_orange", 255, 204, 0 },
                                    { "zentrova_color_red", 255, 0, 0 },
                                    { "zentrova_color_magenta", 255, 0, 255 } };
    for (const auto& colour : colours)
    {
        core->post (ControlMessage (-1, TestRenderTree::showProgram, colour.program));
        SCOPED_TRACE (colour.program);
        expectCentre (colour.r, colour.g, colour.b);
    }
    test_support::runPostedMessages();
    EXPECT_TRUE (listener.errors.isEmpty()) << listener.errors.joinIntoString ("\n");
}

struct Validation
{
    const char* file;
    const char* defines;
};

TEST (BuiltInShaderSources, EverySourcePassesTheReferenceCompiler)
{
    const Validation sources[] = {
        { "zentrova_fx_identity.glsl", "" },
        { "zentrova_fx_volume.glsl", "" },
        { "zentrova_colors.glsl", "-DCOLOR_ORANGE=1" },
        { "zentrova_transition_fade.glsl", "-DTRANSITIONFADE=1 -DrouteA=0 -DrouteC=0 -DrouteB=2 -DrouteD=2" },
        { "zentrova_transition_fade.glsl", "-DTRANSITIONADD=1 -DrouteA=1 -DrouteC=1 -DrouteB=1 -DrouteD=1" },
        { "zentrova_transition_fade.glsl", "-DTRANSITIONMULTIPLY=1 -DrouteA=0 -DrouteC=1 -DrouteB=2 -DrouteD=1" },
        { "zentrova_transition_fade.glsl", "-DTRANSITIONSCREEN=1 -DrouteA=0 -DrouteC=0 -DrouteB=1 -DrouteD=2" },
        { "zentrova_transition_fade.glsl", "-DTRANSITIONVOLUME=1 -DrouteA=1 -DrouteC=0 -DrouteB=2 -DrouteD=1" },
    };
    const auto folder = test_support::createUniqueTempFolder ("shader-sources-");
    for (const auto& source : sources)
    {
        int size = 0;
        const auto* bytes = video::getEmbeddedResource (source.file, size);
        ASSERT_NE (nullptr, bytes) << source.file;
        const auto file = folder.getChildFile ("shader.frag");
        file.replaceWithText (video::shader_text::expandIncludes (video::shader_text::decode (bytes, size)));

        juce::StringArray command { "glslangValidator", "-l" };
        command.addTokens (source.defines, " ", "");
        command.removeEmptyStrings();
        command.add (file.getFullPathName());
        juce::ChildProcess validator;
        ASSERT_TRUE (validator.start (command));
        const auto output = validator.readAllProcessOutput();
        EXPECT_EQ (0u, validator.getExitCode()) << source.file << " " << source.defines << "\n" << output;
    }
    folder.deleteRecursively();
}

} // namespace built_in_shaders_test
} // namespace video_test
