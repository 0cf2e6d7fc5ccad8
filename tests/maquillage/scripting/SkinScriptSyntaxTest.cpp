#include "tests/maquillage/scripting/NodeTools.h"

#include <gtest/gtest.h>

namespace skin_script_syntax_test
{

/** Every skin script in the repository (built-in skins and the tests' skins) parses. */
TEST (SkinScriptSyntax, EverySkinScriptParses)
{
    const auto root = node_tools::sourceFolder();
    const auto run = node_tools::runNodeScript ("check-scripts.js", { root.getChildFile ("maquillage").getFullPathName(),
                                                                      root.getChildFile ("program").getFullPathName(),
                                                                      root.getChildFile ("tests").getFullPathName() });
    EXPECT_TRUE (run.output.contains ("scripts checked, 0 with errors")) << run.output;
}

/** A broken script is named with its line, and a script that is not UTF-8 is one too. */
TEST (SkinScriptSyntax, ABrokenScriptIsReportedWithFileAndLine)
{
    const juce::TemporaryFile folder;
    const auto skin = folder.getFile();
    ASSERT_TRUE (skin.getChildFile ("js").createDirectory());
    ASSERT_TRUE (skin.getChildFile ("js/good.js").replaceWithText ("var handlers = { click: () => log(`\xc3\xa9`) };\n"));
    ASSERT_TRUE (skin.getChildFile ("js/broken.js").replaceWithText ("var a = 1;\nfunction onLoad( {\n"));
    const char notUtf8[] = "var s = \"\xc0\xaf\";\n";
    ASSERT_TRUE (skin.getChildFile ("latin.js").replaceWithData (notUtf8, sizeof (notUtf8) - 1));

    const auto run = node_tools::runNodeScript ("check-scripts.js", { skin.getFullPathName() });

    EXPECT_TRUE (run.output.contains (skin.getChildFile ("js/broken.js").getFullPathName() + ":3:1: Unexpected token")) << run.output;
    EXPECT_TRUE (run.output.contains (skin.getChildFile ("latin.js").getFullPathName() + ":1:1: not UTF-8")) << run.output;
    EXPECT_FALSE (run.output.contains ("good.js")) << run.output;
    EXPECT_TRUE (run.output.contains ("3 scripts checked, 2 with errors")) << run.output;
    skin.deleteRecursively();
}

} // namespace skin_script_syntax_test
