/*
 * Feeds text to parseJsonFromOutside() and checks which texts it takes: one complete object or
 * array with nothing but white space around it, while anything else gives a void value. It then
 * reads members of a parsed value.
 */
#include "remote_media/JsonFromOutside.h"

#include <gtest/gtest.h>

using namespace remote_media;

namespace
{

TEST (JsonFromOutside, TakesOneWholeValueAndNothingElse)
{
    struct Case { juce::String text; bool valid; };
    // Some cases sit right at a limit. An integer of 18 digits passes and one of 19 is refused,
    // even though it would still fit 64 bits; the same digits inside a string are fine. Nesting
    // passes at maximumJsonNesting and fails one level deeper.
    const Case cases[] = {
        { "{\"a\":1}", true },
        { "  [1, 2]\r\n", true },
        { "{\"a\":\"}]\\\"\"}", true },
        { "", false },
        { "   ", false },
        { "{\"a\":1} trailing", false },
        { "junk {\"a\":1}", false },
        { "{\"a\":1}{\"b\":2}", false },
        { "{\"a\":", false },
        { "42", false },
        { "{\"a\":NaN}", false },
        { "{\"n\":123456789012345678}", true },
        { "{\"n\":-1234567890123456789}", false },
        { "[36000000000000000000000]", false },
        { "{\"n\":1.1234567890123456789012, \"e\":2e-300, \"f\":1E+12}", true },
        { "[2e-1234567890123456789]", false },
        { "{\"s\":\"12345678901234567890123\"}", true },
        { juce::String::repeatedString ("[", maximumJsonNesting) + juce::String::repeatedString ("]", maximumJsonNesting), true },
        { juce::String::repeatedString ("[", maximumJsonNesting + 1) + juce::String::repeatedString ("]", maximumJsonNesting + 1), false },
        { juce::String::repeatedString ("[", 1 << 20), false },
        // What the toolkit's own parser lets through, and no JSON writer sends.
        { "{\"a\":[1,]}", false },
        { "{'a':1}", false },
        { "[- 1]", false },
        { "{\"a\":\"tab\there\"}", false },
        { "{\"a\":\"\\u0000\"}", false },
        { "{\"a\":\"\\ud800\"}", false },
    };

    for (auto& c : cases)
    {
        // One text is 1 << 20 brackets long, so the trace shows just the beginning.
        SCOPED_TRACE (c.text.substring (0, 60));
        EXPECT_EQ (! parseJsonFromOutside (c.text).isVoid(), c.valid);
    }
}

TEST (JsonFromOutside, ReadsMembers)
{
    auto value = parseJsonFromOutside ("{\"error\":{\"message\":\"no\"},\"count\":12}");
    EXPECT_EQ (value["error"]["message"].toString(), "no");
    EXPECT_EQ (value["count"].toString(), "12");
}

} // namespace
