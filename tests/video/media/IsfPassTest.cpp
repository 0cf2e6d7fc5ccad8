/*
 * Checks how an ISF pass's size expressions are worked out and how a header's PASSES list is read.
 * The first test runs a table of texts through evaluate, then the limits that pixels puts on the
 * result. The second parses a header and inspects the passes it yields.
 */
#include "video/media/IsfHeader.h"

#include <gtest/gtest.h>

#include <limits>

namespace video_test
{
namespace isf_pass_test
{

using video::IsfPass;

TEST (IsfPass, SizeExpressionsAsFilesWriteThemAndNothingElse)
{
    const std::map<juce::String, double> names { { "WIDTH", 1920.0 }, { "HEIGHT", 1080.0 }, { "blur", 0.25 } };
    const struct
    {
        const char* text;
        double value; // the fallback, 7, where the text is refused
    } cases[] = {
        { "$WIDTH", 1920.0 },
        { " $WIDTH / 2 ", 960.0 },
        { "floor($HEIGHT*0.3)", 324.0 },
        { "max(1.0, $WIDTH * $blur) - -2", 482.0 },
        { "(($WIDTH+$HEIGHT))/ (2)", 1500.0 },
        { "pow(2, 3) + ceil(0.5) + round(1.4) + abs(-1) + min(4, $HEIGHT)", 15.0 },
        { "", 7.0 },
        { "$DEPTH", 7.0 },
        { "$WIDTH /", 7.0 },
        { "$WIDTH / 0", 7.0 },
        { "sin($WIDTH)", 7.0 },
        { "1.2.3", 7.0 },
        { "1e400", 7.0 },
        { "9999999999999999999", 7.0 },
        { "$WIDTH $HEIGHT", 7.0 },
        { "((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))))", 7.0 },
        { "\xc3\xa9", 7.0 },
    };
    // No accepted row comes to 7, so a 7 here can only be the fallback. Worked through: max(1.0,
    // 1920 * 0.25) is 480, and 480 - -2 gives 482.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (c.value, IsfPass::evaluate (juce::String::fromUTF8 (c.text), names, 7.0)) << c.text;

    // 1920 - 5000 is -3080, which is raised to 1, so a pass keeps at least one pixel a side.
    EXPECT_EQ (1, IsfPass::pixels ("$WIDTH - 5000", names, 640));
    EXPECT_EQ (IsfPass::maxSide, IsfPass::pixels ("$WIDTH * 100", names, 640));
    EXPECT_EQ (640, IsfPass::pixels ("nonsense", names, 640));
}

TEST (IsfPass, TheHeaderListsItsPassesAndDropsTargetsItMayNotDeclare)
{
    video::IsfHeader header;
    ASSERT_TRUE (header.parse (R"(/*{ "INPUTS": [ { "NAME": "level", "TYPE": "float" } ], "PASSES": [
        { "TARGET": "blurred", "PERSISTENT": true, "FLOAT": true, "WIDTH": "$WIDTH/4", "HEIGHT": 90 },
        { "TARGET": "level" }, { "TARGET": "blurred" }, { "TARGET": "gl_Position" }, { "TARGET": "half" }, { "TARGET": 5 }, "not a pass", {} ] }*/)"));
    const auto passes = header.getPasses();
    // Eight entries give seven passes: the bare string yields none, while a refused TARGET costs
    // its pass only the name, not its place in the list.
    ASSERT_EQ (7u, passes.size());
    EXPECT_EQ ("blurred", passes[0].target);
    EXPECT_TRUE (passes[0].persistent);
    EXPECT_TRUE (passes[0].floatingPoint);
    // Sizes stay unevaluated text in the pass, even the plain number 90.
    EXPECT_EQ ("$WIDTH/4", passes[0].width);
    EXPECT_EQ (90.0, passes[0].height.getDoubleValue());
    for (size_t i = 1; i < passes.size(); ++i)
    {
        EXPECT_TRUE (passes[i].target.isEmpty()) << i; // an input's name, a buffer's again, reserved twice, no text
        EXPECT_FALSE (passes[i].persistent);
    }
}

} // namespace isf_pass_test
} // namespace video_test
