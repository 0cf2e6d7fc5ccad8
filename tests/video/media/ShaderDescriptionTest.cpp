#include "../core/CoreFixture.h"

#include "maquillage/widgets/DeveloperConsole.h"
#include "services/notices/UserNotices.h"
#include "tests/support/BuildPaths.h"
#include "video/media/ShaderDescription.h"

#include <algorithm>

namespace video_test
{
namespace shader_description_test
{

using video::IsfHeader;
using video::ShaderDescription;

const juce::File fixtures = juce::File (test_support::sourceFolder()).getChildFile ("tests/video/media/shaders");

TEST (ShaderRewriting, ShadertoyChannelsComeOnlyFromTheSoundBuiltInsOrTheShadersFolder)
{
    const juce::File folder ("/shaders/mine");
    // The paths are worked out from the text alone: noise.png becomes /shaders/mine/noise.png
    // although the test creates no such file.
    const auto rewritten = ShaderDescription::rewrite (
        "#pragma shadertoy;\n"
        "#pragma input iChannel0 \"%builtin%/tex00.jpg\"\n"
        "#pragma input iCHANNEL0 \"%builtin%/tex01.jpg\"\n"
        "#pragma input iChannel1 noise.png\n"
        "#pragma input iChannel2 ../secret.png\n"
        "#pragma input iChannel3 /etc/passwd\n"
        "#pragma input iChannel2 \"%builtin%/../../x\"\n"
        "#pragma input iChannel3 audio\n"
        "#pragma input too many tokens\n"
        "void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }",
        IsfHeader(), folder);
    EXPECT_EQ (ShaderDescription::plain | ShaderDescription::shadertoy, rewritten.kind);
    // Channel names are compared without regard to case, so iCHANNEL0 replaces the entry of
    // iChannel0. The lookup of ichannel1 below leans on the same rule.
    EXPECT_EQ ("%builtin%/tex01.jpg", rewritten.channels["iChannel0"]) << "a later line for the same channel wins";
    EXPECT_EQ ("/shaders/mine/noise.png", rewritten.channels["ichannel1"]);
    // Both lines for this channel climb out of their folder with "..", one from the shader's
    // folder and one from %builtin%, so neither leaves an entry.
    EXPECT_FALSE (rewritten.channels.containsKey ("iChannel2"));
    // The refused absolute path does not block the channel: the later line for it still counts.
    EXPECT_EQ ("audio", rewritten.channels["iChannel3"]);
    // Refused and malformed lines are stripped along with the accepted ones.
    EXPECT_FALSE (rewritten.text.contains ("#pragma input"));
    EXPECT_TRUE (rewritten.text.contains ("mainImage(color, gl_FragCoord.xy)"));
}

TEST (ShaderRewriting, AnIsfHeaderDeclaresItsNumberBoolAndColourInputs)
{
    IsfHeader header;
    const auto text = fixtures.getChildFile ("Stripes.glsl").loadFileAsString();
    // The header has to be parsed first, because rewrite() takes the inputs to declare from it.
    ASSERT_TRUE (header.parse (text));
    const auto rewritten = ShaderDescription::rewrite (text, header, fixtures);
    EXPECT_EQ (ShaderDescription::plain | ShaderDescription::isf, rewritten.kind);
    // A bool input becomes two names: an int uniform with the suffix _isfBool, and a plain bool
    // under the name the shader's author uses. The single string also pins the order of the
    // declarations.
    EXPECT_TRUE (rewritten.text.contains ("uniform float   width;\nuniform vec4  tint;\nuniform int invert_isfBool;\nbool invert;\n"));
    // GLSL allows only comments and white space before #version, so every added declaration must
    // come after it.
    EXPECT_TRUE (rewritten.text.startsWith ("#version 130\n#define isf_FragNormCoord"));
}

class ShaderDescriptionTest : public CoreTest
{
protected:
    void SetUp() override { startAndWaitUntilReady(); }

    // The lambda writes to a local by reference, so this relies on onRenderThread() returning only
    // after the lambda has run. The caller owns the result.
    std::unique_ptr<ShaderDescription> make (const juce::File& file)
    {
        std::unique_ptr<ShaderDescription> made;
        onRenderThread ([&] { made.reset (ShaderDescription::create ("user_" + file.getFileNameWithoutExtension(), file)); });
        return made;
    }
};

TEST_F (ShaderDescriptionTest, FixtureShadersCompileAndABrokenOneReportsItsError)
{
    for (const auto& name : { "Stripes.glsl", "Plasma.glsl" })
    {
        const auto description = make (fixtures.getChildFile (name));
        EXPECT_TRUE (description->isCompiled()) << name << " " << description->getCompileError();
        EXPECT_TRUE (description->getCompileError().isEmpty());
    }
    folder.getChildFile ("Broken.glsl").replaceWithText ("void main() { gl_FragColor = nonsense; }");
    struct Notices final : notices::UserNotices::Listener
    {
        std::vector<notices::UserNotice> heard;
        void userNoticePosted (const notices::UserNotice& notice) override { heard.push_back (notice); }
    } notices;
    // Registered before the broken shader is made, so that a notice posted during creation is
    // heard too.
    notices::UserNotices::getInstance().addListener (&notices);
    const auto broken = make (folder.getChildFile ("Broken.glsl"));
    EXPECT_FALSE (broken->isCompiled());
    // The compiler's own words reach the performer, not only the render log.
    EXPECT_TRUE (broken->getCompileError().contains ("Broken.glsl")) << broken->getCompileError();
    EXPECT_TRUE (broken->getCompileError().contains ("nonsense")) << broken->getCompileError();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! notices.heard.empty(); }, 20000));
    // Removed before the ASSERT below, which leaves the function on failure: the listener is a
    // local and must not stay registered after it.
    notices::UserNotices::getInstance().removeListener (&notices);
    ASSERT_FALSE (notices.heard.empty());
    EXPECT_EQ ("Broken.glsl", notices.heard.back().title);
    EXPECT_EQ (broken->getCompileError(), notices.heard.back().detail);
    // And the developer console has it as an error line, for the skin's author.
    const auto consoleHasIt = [&] {
        const auto lines = maquillage::DeveloperConsole::getInstance().getLines();
        return std::any_of (lines.begin(), lines.end(), [&] (const auto& line) {
            return line.level == maquillage::DeveloperConsole::error && line.text == "Broken.glsl: " + broken->getCompileError();
        });
    };
    EXPECT_TRUE (test_support::runMessageLoopUntil (consoleHasIt, 60000));

    // Called straight from the test's thread. The result is still an object, not null, but it
    // holds no text.
    std::unique_ptr<ShaderDescription> offThread (ShaderDescription::create ("x", fixtures.getChildFile ("Stripes.glsl")));
    EXPECT_TRUE (offThread->getText().isEmpty()) << "only the render thread makes programs";
}

// The count is atomic so that the callback may come on another thread than the one that polls it.
struct ChangeFlag final : ShaderDescription::Listener
{
    void shaderDescriptionChanged (ShaderDescription*) override { changes.fetch_add (1); }
    std::atomic<int> changes { 0 };
};

TEST_F (ShaderDescriptionTest, AWatchedFileIsReadAgainWhenItChangesAndOnlyThen)
{
    const auto file = folder.getChildFile ("Live.glsl");
    file.replaceWithText ("/*{\"INPUTS\": [{\"NAME\": \"a\", \"TYPE\": \"float\"}]}*/\n#pragma autoreload;\nvoid main() { gl_FragColor = vec4(1.0); }");
    auto description = make (file);
    ASSERT_TRUE (description->isAutoReload());
    ChangeFlag flag;
    description->addListener (&flag);
    description->updateWatch();

    // A neighbour in the same folder changes as well. The wait below cannot end on a notification
    // alone: it also needs two inputs, which only the new header of Live.glsl has.
    folder.getChildFile ("Other.glsl").replaceWithText ("void main() {}");
    file.replaceWithText ("/*{\"INPUTS\": [{\"NAME\": \"b\", \"TYPE\": \"float\"}, {\"NAME\": \"c\", \"TYPE\": \"bool\"}]}*/\nvoid main() {}");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return flag.changes.load() > 0 && description->getInputs().size() == 2; }, 60000));
    EXPECT_EQ ("b", description->getInputs()[0].name);

    // A text without a header's end keeps the header read before.
    const auto before = flag.changes.load();
    file.replaceWithText ("/* no end");
    // Compared with the count taken just before the write, since the earlier change has already
    // raised it above zero.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return flag.changes.load() > before; }, 60000));
    EXPECT_EQ (2, description->getInputs().size());

    description->removeListener (&flag);
    description->updateWatch();
}

} // namespace shader_description_test
} // namespace video_test
