#include "tests/maquillage/scripting/NodeTools.h"

#include <gtest/gtest.h>

namespace skin_script_syntax_test
{

/** The .js files under the folders, leaving out installed packages and the tests' Node.js tools. */
int countScriptFiles (const juce::Array<juce::File>& folders, const juce::File& tools)
{
    int count = 0;

    for (const auto& folder : folders)
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*.js"))
            if (! file.getFullPathName().contains ("/node_modules/") && ! file.isAChildOf (tools))
                ++count;

    return count;
}

/** Every skin script in the repository (built-in skins and the tests' skins, files and element
    scripts) parses, and the check saw at least every script file. */
TEST (SkinScriptSyntax, EverySkinScriptParses)
{
    const auto root = node_tools::sourceFolder();
    const juce::Array<juce::File> folders { root.getChildFile ("maquillage"), root.getChildFile ("program"), root.getChildFile ("tests") };
    const auto files = countScriptFiles (folders, root.getChildFile ("tests/js"));

    juce::StringArray arguments;
    for (const auto& folder : folders)
        arguments.add (folder.getFullPathName());
    const auto run = node_tools::runNodeScript ("check-scripts.js", arguments);

    const auto summary = run.output.trimEnd().fromLastOccurrenceOf ("\n", false, false);
    EXPECT_TRUE (summary.endsWith (" scripts checked, 0 with errors")) << run.output;
    EXPECT_GE (summary.getIntValue(), files) << run.output;
}

/** A broken script is named with its line, in a .js file or in an element's event attribute, and a
    script that is not UTF-8 is one too. */
TEST (SkinScriptSyntax, ABrokenScriptIsReportedWithFileAndLine)
{
    const juce::TemporaryFile folder;
    const auto skin = folder.getFile();
    ASSERT_TRUE (skin.getChildFile ("js").createDirectory());
    ASSERT_TRUE (skin.getChildFile ("js/good.js").replaceWithText (juce::String::fromUTF8 ("var handlers = { click: () => log(`\xc3\xa9`) };\n")));
    ASSERT_TRUE (skin.getChildFile ("js/broken.js").replaceWithText ("var a = 1;\nfunction onLoad( {\n"));
    ASSERT_TRUE (skin.getChildFile ("content.xml").replaceWithText (juce::String::fromUTF8 (
        "<skin>\n  <button onClick=\"log(&quot;\xc3\xa9 &lt; 2&quot;)\" onClickControlAddressOut=\"/app/play\"/>\n"
        "  <button\n    onMouseUp=\"if (x { }\"/>\n</skin>\n")));
    const char notUtf8[] = "var s = \"\xc0\xaf\";\n";
    ASSERT_TRUE (skin.getChildFile ("latin.js").replaceWithData (notUtf8, sizeof (notUtf8) - 1));

    const auto run = node_tools::runNodeScript ("check-scripts.js", { skin.getFullPathName() });

    EXPECT_TRUE (run.output.contains (skin.getChildFile ("js/broken.js").getFullPathName() + ":3:1: Unexpected token")) << run.output;
    EXPECT_TRUE (run.output.contains (skin.getChildFile ("latin.js").getFullPathName() + ":1:1: not UTF-8")) << run.output;
    EXPECT_TRUE (run.output.contains (skin.getChildFile ("content.xml").getFullPathName() + ":4:")) << run.output;
    EXPECT_FALSE (run.output.contains ("good.js")) << run.output;
    EXPECT_TRUE (run.output.contains ("5 scripts checked, 3 with errors")) << run.output;
    skin.deleteRecursively();
}

} // namespace skin_script_syntax_test
