/*
 * Exercises the free functions on string lists: quoted tokenising, counting, difference,
 * reversing, swapping, predicates on vectors, a directory search and an output iterator that
 * appends. Results are mostly compared as one string joined with "|", which makes empty entries
 * visible as adjacent bars. Each test builds its own lists, so the tests share no state.
 */
#include "base/vice/StringLists.h"

#include "base/vice/StringArrayAppender.h"

#include <gmock/gmock.h>

namespace string_lists_test
{

std::string joined (const juce::StringArray& list)
{
    return list.joinIntoString ("|").toStdString();
}

TEST (StringLists, AddsTokens)
{
    // Each whitespace character separates on its own, so "\r\n" leaves an empty token between its
    // two characters. Empty text gives no tokens, yet a pair of quotes gives one empty token.
    const struct { const char* text; bool preserveQuotes; bool stripQuotes; const char* tokens; int count; } cases[] {
        { "a \"b c\" d", true, true, "a|b c|d", 3 },
        { "", true, true, "", 0 },
        { "a  b", true, true, "a||b", 3 },
        { "a\tb\r\nc", true, true, "a|b||c", 4 },
        { "a ", true, true, "a|", 2 },
        { "\"\"", true, true, "", 1 },
        // A token that held a quote loses its first and last character, whatever they are.
        { "x\"y z\"w", true, true, "\"y z\"", 1 },
        { "\"open rest", true, true, "open res", 1 },
        { "a \"b c\" d", true, false, "a|\"b c\"|d", 3 },
        { "a \"b c\" d", false, true, "a|\"b|c\"|d", 4 },
    };

    for (const auto& c : cases)
    {
        // The list starts with an entry to show that tokens are added after what is there, and
        // that the returned count covers only the new ones.
        juce::StringArray list ("before");
        EXPECT_EQ (vice::addTokens (list, c.text, c.preserveQuotes, c.stripQuotes), c.count) << c.text;
        list.remove (0);
        EXPECT_EQ (joined (list), c.tokens) << c.text;
    }
}

TEST (StringLists, CountsReversesSwapsAndSubtracts)
{
    const juce::StringArray list { "x", "y", "x", "z", "X" };

    EXPECT_EQ (vice::countOccurrences (list, "x"), 2);
    EXPECT_EQ (vice::countOccurrences (list, "w"), 0);
    // Every "x" goes, but "X" stays because the comparison is case-sensitive.
    EXPECT_EQ (joined (vice::difference (list, { "x" })), "y|z|X");
    EXPECT_EQ (joined (vice::difference (list, {})), "x|y|x|z|X");

    auto changed = list;
    vice::reverse (changed);
    EXPECT_EQ (joined (changed), "X|z|x|y|x");

    vice::swapStrings (changed, 0, 3);
    EXPECT_EQ (joined (changed), "y|z|x|X|x");
    // The list has five entries, so index 5 is just past the end; it and -1 must leave the list
    // unchanged.
    vice::swapStrings (changed, 0, 5);
    vice::swapStrings (changed, -1, 2);
    EXPECT_EQ (joined (changed), "y|z|x|X|x");
}

TEST (StringLists, WorksOnVectorsWithPredicates)
{
    const juce::StringArray list { "apple", "bean", "avocado" };
    const auto strings = vice::toStdVector (list);
    ASSERT_EQ (strings, (std::vector<juce::String> { "apple", "bean", "avocado" }));

    const auto startsWithA = [] (const juce::String& s) { return s.startsWithChar ('a'); };
    // The old entry is absent from the expected result: the output is replaced, not extended.
    std::vector<juce::String> output { "old" };
    vice::copyIf (strings, startsWithA, output);
    EXPECT_EQ (output, (std::vector<juce::String> { "apple", "avocado" }));

    EXPECT_FALSE (vice::allOf (strings, startsWithA));
    EXPECT_TRUE (vice::anyOf (strings, startsWithA));
    // With no strings, allOf holds and anyOf does not, as with the standard algorithms.
    EXPECT_TRUE (vice::allOf ({}, startsWithA));
    EXPECT_FALSE (vice::anyOf ({}, startsWithA));
}

TEST (StringLists, FindsAnyDirectory)
{
    const auto file = juce::File::createTempFile ("stringlists");
    ASSERT_TRUE (file.create());
    const auto folder = file.getParentDirectory().getFullPathName();

    EXPECT_TRUE (vice::anyDirectory ({ file.getFullPathName(), folder }));
    // An existing file does not count as a directory, nor does an empty path.
    EXPECT_FALSE (vice::anyDirectory ({ file.getFullPathName(), "/no/such/folder", "" }));
    EXPECT_FALSE (vice::anyDirectory ({}));
    file.deleteFile();
}

TEST (StringLists, AppenderAppendsWhatIsAssigned)
{
    juce::StringArray list ("first");
    const std::vector<juce::String> more { "a", "b" };
    // The copy assigns through the iterator once per element, and each assignment adds one entry
    // to the list it points to.
    std::copy (more.begin(), more.end(), vice::StringArrayAppender (&list));
    EXPECT_EQ (joined (list), "first|a|b");
}

} // namespace string_lists_test
