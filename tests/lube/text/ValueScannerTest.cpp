/*
 * Feeds short texts to the shared lube::ValueScanner and compares the token codes that come back.
 * tokensOf runs a whole text through the scanner, and the table test calls it once per row. The
 * other tests look at the token text, the self-test, lookahead through a TokenStream and the one
 * instance that several threads get.
 */
#include "lube/text/StringTextSource.h"
#include "lube/text/TokenStreamInternals.h"
#include "lube/text/ValueScanner.h"

#include <gtest/gtest.h>

#include <thread>

namespace value_scanner_test
{

using V = lube::ValueScanner;

std::vector<int> tokensOf (const juce::String& text)
{
    auto& scanner = V::getInstance();
    lube::StringTextSource source (text);
    std::vector<int> tokens;
    juce::String token;

    for (int i = 0; i < 1000; ++i)
    {
        // The end code is stored before the loop breaks, so an empty text gives { -1 }. The bound
        // of 1000 turns a scanner that never ends into a failed comparison instead of a hang.
        tokens.push_back (scanner.scan (source, token));

        if (tokens.back() == V::endOfInput)
            break;
    }

    return tokens;
}

struct Case
{
    const char* input;
    std::vector<int> expected;   // the final -1 included
};

TEST (ValueScanner, SplitsValueTexts)
{
    // Neighbouring characters join where they can: "@[" is the one token 15, but "@ [" is 4 and 7.
    // After a -2 the rest of the text yields nothing more, so "*x 1" goes straight on to -1.
    const Case cases[] = {
        { "@42", { 4, 56, -1 } },
        { "#51", { 3, 56, -1 } },
        { "@[", { 15, -1 } },
        { "@ [", { 4, 7, -1 } },
        { "true", { 54, -1 } },
        { "truer", { 59, -1 } },
        { "past 3 days", { 43, 56, 49, -1 } },
        { "next week", { 45, 48, -1 } },
        { "1 year", { 56, 46, -1 } },
        { "a,b;c", { 59, 1, 59, 5, 59, -1 } },
        { "", { -1 } },
        { " \t\n", { -1 } },
        { "nexts n h m s Y M W D", { 59, 42, 50, 51, 52, 46, 47, 48, 49, -1 } },
        { "ms mss msx", { 53, 59, 59, -1 } },
        { "months minute seconds millisecond hours", { 47, 51, 52, 53, 50, -1 } },
        { "- -5 -0.5 -x", { 41, 56, 58, 41, 59, -1 } },
        { "= == < <= << > >= !=", { 6, 28, 31, 32, 31, 31, 29, 30, 27, -1 } },
        { "*= *^ */ *$ ** *. *~", { 33, 34, 35, 36, 37, 38, 39, -1 } },
        { "*x 1", { -2, -1 } },
        { "% 1", { -2, -1 } },
        { "! 1", { -2, -1 } },
        { "#{#}#[#] %{%}%[%]", { 19, 20, 21, 22, 23, 24, 25, 26, -1 } },
        { ".[.].{.} @]@{@} [ ] { }", { 11, 12, 13, 14, 16, 17, 18, 7, 8, 9, 10, -1 } },
        { "` _ now", { 2, 40, 44, -1 } },
        { "0x1F 0x 1.5 0", { 57, 57, 58, 56, -1 } },
        { "\"a \\\"q\\\" \\\\ b\" x", { 60, 59, -1 } },
        { "\"open", { -2, -1 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (tokensOf (c.input), c.expected) << "input '" << c.input << "'";
}

TEST (ValueScanner, QuotedTextKeepsQuotesAndEscapes)
{
    auto& scanner = V::getInstance();
    // The blanks outside the quotes are skipped, while the backslashes stay in the token text. The
    // last two form a pair, so the quote after them closes the text.
    lube::StringTextSource source (" \"say \\\"hi\\\" \\\\\" ");
    juce::String text;

    EXPECT_EQ (scanner.scan (source, text), V::quotedText);
    EXPECT_EQ (text, "\"say \\\"hi\\\" \\\\\"");
}

TEST (ValueScanner, PassesItsSelfTest)
{
    EXPECT_TRUE (V::getInstance().selfTest());
}

TEST (ValueScanner, ParserIdiomOverTokenStream)
{
    lube::StringTextSource source ("@42 x");
    lube::TokenStream stream (new lube::TokenStreamInternals (source, V::getInstance()));
    juce::String text;

    ASSERT_EQ (stream->peekToken (1), V::at);
    ASSERT_EQ (stream->peekToken (2), V::integer);
    stream->nextToken (text);
    EXPECT_EQ (stream->nextToken (text), V::integer);
    EXPECT_EQ (text, "42");
    // Peeking consumes nothing and counts from the current position: with @ and 42 taken,
    // peekToken (1) sees x.
    EXPECT_NE (stream->peekToken (1), V::integer);
    EXPECT_EQ (stream->nextToken (text), V::identifier);
    EXPECT_EQ (text, "x");
}

TEST (ValueScanner, OneInstanceForEveryThread)
{
    V* seen[4] {};
    std::vector<std::thread> threads;

    // Each thread writes its own element, and the elements are read after the joins, so no lock is
    // needed.
    for (auto& s : seen)
        threads.emplace_back ([&s] { s = &V::getInstance(); });

    for (auto& t : threads)
        t.join();

    for (auto* s : seen)
        EXPECT_EQ (s, &V::getInstance());
}

} // namespace value_scanner_test
