/*
 * Runs the lexer automaton over a table of rule sets and inputs and compares the full sequence of
 * token numbers and texts with the expected one. A table row names a setup function that adds
 * rules to a fresh automaton; matchAll then calls match again and again on one shared source, so a
 * row also checks where a match leaves that source for the next. Separate tests cover what a row
 * cannot express: rules added after a first match, byte classes, comparison with a number
 * sequence, very long input, printing and cloning.
 */
#include "lube/text/Automaton.h"
#include "lube/text/IteratorRangeSource.h"
#include "lube/text/StringArrayLineWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace automaton_test
{

using lube::Automaton;

// Both results are negative, so they cannot be confused with the rule numbers used here, which
// start at 0.
constexpr int endToken = -1;
constexpr int noMatch = -2;

struct Token
{
    int number;
    std::u32string text;

    // Lets EXPECT_EQ compare whole token vectors.
    bool operator== (const Token&) const = default;
};

// The test library finds this by argument-dependent lookup when it prints a failed comparison, so
// it has to stay in the namespace of Token. Codes from 0x80 up are shown as '?' because they do
// not fit one ASCII char.
std::ostream& operator<< (std::ostream& out, const Token& t)
{
    out << t.number << " '";
    for (auto c : t.text)
        out << (c < 0x80 ? (char) c : '?');
    return out << "'";
}

/** Matches until the end token (included) or a bound, over one source. */
std::vector<Token> matchAll (Automaton& automaton, const std::u32string& input)
{
    // The source is built from pointers into this vector, so the vector must outlive it and must
    // not be resized while it is read.
    std::vector<unsigned int> codes (input.begin(), input.end());
    core::IteratorRangeSource<const unsigned int*> source (codes.data(), codes.data() + codes.size());
    std::vector<Token> result;
    std::vector<unsigned int> text;

    // Matches that consume at least one character number at most codes.size(), and the end token
    // adds one. The limit of size + 2 calls leaves one spare and still stops an automaton that
    // keeps returning empty matches: for "abc" that is five calls.
    for (size_t i = 0; i <= codes.size() + 1; ++i)
    {
        const auto number = automaton.match (source, text);
        // The text vector is reused by the next match, so its content is copied into the token
        // here.
        result.push_back ({ number, std::u32string (text.begin(), text.end()) });

        if (number == endToken)
            break;
    }

    return result;
}

using Setup = std::function<void (Automaton&)>;

// Leaves a gap between the two literals: "ab" starts the longer one but is no token itself. After
// "abx" the automaton is two characters past its last accepted text "a".
void shortAndLong (Automaton& a)
{
    a.addRule (1, Automaton::literal ("a"));
    a.addRule (2, Automaton::literal ("abc"));
}

// Here a single character decides between the two rules, so giving back one character is enough:
// "<x" yields 1 and leaves the x.
void lessAndLessEqual (Automaton& a)
{
    a.addRule (1, Automaton::literal ("<"));
    a.addRule (2, Automaton::literal ("<="));
}

// The identifier rule is added first and still loses "next" to the keyword, because low priority
// counts before the order of adding. Length counts before both, so "nexts" is an identifier.
void keywordBeforeIdentifier (Automaton& a)
{
    a.addLowPriorityRule (9, Automaton::concatenation (Automaton::letter(), Automaton::repetition (Automaton::letterOrDigit())));
    a.addRule (1, Automaton::literal ("next"));
}

// One blank followed by a repetition means at least one blank; a repetition alone would match the
// empty text too. Separators produce no token, but blanks at the very end of the input come back
// as the text of the end token.
void separatorsThenBase (Automaton& a)
{
    a.addSeparatorRule (Automaton::concatenation (Automaton::anyOf (" \t\n"), Automaton::repetition (Automaton::anyOf (" \t\n"))));
    a.addRule (0, Automaton::literal ("base"));
}

// The optional sign may only stand at the start of the rule, so " -5" matches only if the
// automaton begins afresh after the separator and drops the blank from the token text.
void separatorsThenSignedNumber (Automaton& a)
{
    a.addSeparatorRule (Automaton::concatenation (Automaton::anyOf (" \t\n"), Automaton::repetition (Automaton::anyOf (" \t\n"))));
    a.addRule (5, Automaton::concatenation (Automaton::optional (Automaton::symbol ('-')),
                                            Automaton::concatenation (Automaton::range ('1', '9'), Automaton::repetition (Automaton::digit()))));
}

// Three rules accept the same text, so only precedence decides. Rule 3 loses as a low-priority
// rule although it was added first, and rule 1 beats rule 2 by order, giving 1 for "ab".
void sameTextTwice (Automaton& a)
{
    a.addLowPriorityRule (3, Automaton::literal ("ab"));
    a.addRule (1, Automaton::literal ("ab"));
    a.addRule (2, Automaton::literal ("ab"));
}

/** Repetitions whose body matches the empty text loop on empty moves alone. */
void nullableRepetitions (Automaton& a)
{
    a.addRule (1, Automaton::repetition (Automaton::repetition (Automaton::symbol ('a'))));
    // The body of the outer repetition can be passed without reading anything, in two ways. "bccc"
    // must still end as one token with all three c's.
    a.addRule (2, Automaton::concatenation (Automaton::symbol ('b'),
                                            Automaton::repetition (Automaton::alternation (Automaton::repetition (Automaton::symbol ('c')),
                                                                                           Automaton::empty()))));
}

void quotedText (Automaton& a)
{
    // One item is either a plain character or a backslash together with the quote or backslash it
    // escapes. Since a lone backslash is excluded from the first branch, an escaped quote cannot
    // end the text. The plain branch accepts codes up to 255 only, so a euro sign inside the
    // quotes gives no match.
    auto item = Automaton::alternation (Automaton::anyExcept ('"', '\\'),
                                        Automaton::concatenation (Automaton::symbol ('\\'), Automaton::anyOf ("\"\\")));
    a.addLowPriorityRule (7, Automaton::concatenation (Automaton::symbol ('"'),
                                                       Automaton::concatenation (Automaton::repetition (std::move (item)), Automaton::symbol ('"'))));
}

// The literal is compared as its UTF-8 bytes c3 and a9, while the input holds the single code e9.
// Only the symbol rule can match it, so the result is 2.
void nonAsciiLiteral (Automaton& a)
{
    a.addRule (1, Automaton::literal (juce::String::fromUTF8 ("\xc3\xa9")));
    a.addRule (2, Automaton::symbol (0xe9));
}

struct Case
{
    const char* name;
    Setup setup;
    std::u32string input;
    // Includes the closing end token, since matchAll keeps it.
    std::vector<Token> expected;
};

// A failed match takes the rest of the input as its text, so in these rows noMatch is followed
// directly by an empty end token. For "abx" the accepted "a" is not recovered, because only one
// character can be given back; for "abcx" one is enough, and x is read again by the next match.
const Case cases[] = {
    { "whole long literal", shortAndLong, U"abc", { { 2, U"abc" }, { endToken, U"" } } },
    { "short literal", shortAndLong, U"a", { { 1, U"a" }, { endToken, U"" } } },
    { "partial at end is no match", shortAndLong, U"ab", { { noMatch, U"ab" }, { endToken, U"" } } },
    { "backs up one character only", shortAndLong, U"abx", { { noMatch, U"abx" }, { endToken, U"" } } },
    { "given-back character read next", shortAndLong, U"abcx", { { 2, U"abc" }, { noMatch, U"x" }, { endToken, U"" } } },
    { "shorter operator before other text", lessAndLessEqual, U"<x", { { 1, U"<" }, { noMatch, U"x" }, { endToken, U"" } } },
    { "operator pairs", lessAndLessEqual, U"<<=", { { 1, U"<" }, { 2, U"<=" }, { endToken, U"" } } },
    { "keyword beats identifier", keywordBeforeIdentifier, U"next", { { 1, U"next" }, { endToken, U"" } } },
    { "longer identifier beats keyword", keywordBeforeIdentifier, U"nexts", { { 9, U"nexts" }, { endToken, U"" } } },
    { "keyword prefix is identifier", keywordBeforeIdentifier, U"nex", { { 9, U"nex" }, { endToken, U"" } } },
    { "separators around a literal", separatorsThenBase, U"  base  ", { { 0, U"base" }, { endToken, U"  " } } },
    { "separators between literals", separatorsThenBase, U"base\t\nbase", { { 0, U"base" }, { 0, U"base" }, { endToken, U"" } } },
    { "carriage return is not a separator", separatorsThenBase, U"base\r", { { 0, U"base" }, { noMatch, U"\r" }, { endToken, U"" } } },
    { "restart after separator", separatorsThenSignedNumber, U" -5", { { 5, U"-5" }, { endToken, U"" } } },
    { "numbers after separators", separatorsThenSignedNumber, U"12 -3 4", { { 5, U"12" }, { 5, U"-3" }, { 5, U"4" }, { endToken, U"" } } },
    { "no rule begins with it", separatorsThenBase, U"#abc", { { noMatch, U"#abc" }, { endToken, U"" } } },
    { "rest after bad start includes separators", separatorsThenBase, U"base #a base", { { 0, U"base" }, { noMatch, U"#a base" }, { endToken, U"" } } },
    { "empty input", shortAndLong, U"", { { endToken, U"" } } },
    { "first added wins, main before low", sameTextTwice, U"ab", { { 1, U"ab" }, { endToken, U"" } } },
    { "nullable repetition of repetition", nullableRepetitions, U"aaa", { { 1, U"aaa" }, { endToken, U"" } } },
    { "nullable choice inside repetition", nullableRepetitions, U"bccc", { { 2, U"bccc" }, { endToken, U"" } } },
    { "quoted text with escapes", quotedText, U"\"a\\\"b\\\\\"", { { 7, U"\"a\\\"b\\\\\"" }, { endToken, U"" } } },
    { "quoted text ends at code above 255", quotedText, U"\"a\u20ac\"", { { noMatch, U"\"a\u20ac\"" }, { endToken, U"" } } },
    { "quoted text unterminated", quotedText, U"\"abc", { { noMatch, U"\"abc" }, { endToken, U"" } } },
    { "quoted text holds controls and Latin-1", quotedText, U"\"\x01\xff\"", { { 7, U"\"\x01\xff\"" }, { endToken, U"" } } },
    { "non-ASCII literal compares bytes", nonAsciiLiteral, U"\u00e9", { { 2, U"\u00e9" }, { endToken, U"" } } },
};

class AutomatonCases : public testing::TestWithParam<Case> {};

TEST_P (AutomatonCases, YieldsTokens)
{
    // A new automaton for each row keeps the rules of one setup out of the next.
    Automaton automaton (endToken, noMatch);
    GetParam().setup (automaton);
    EXPECT_EQ (matchAll (automaton, GetParam().input), GetParam().expected);
}

// Test names may hold only letters, digits and underscores, so blank, comma and hyphen are each
// replaced by the character at the same position in the second string. A row name with other
// punctuation needs both strings extended, and names must stay unique after the replacement.
INSTANTIATE_TEST_SUITE_P (Automaton, AutomatonCases, testing::ValuesIn (cases),
                          [] (const auto& info) { return juce::String (info.param.name).replaceCharacters (" ,-", "___").toStdString(); });

TEST (Automaton, NoRulesYieldsNoMatch)
{
    Automaton automaton (endToken, noMatch);
    // With no rules the text stays empty, unlike a bad start under existing rules, which takes the
    // rest of the input. Only the first token is compared, so nothing is stated about later ones.
    EXPECT_EQ (matchAll (automaton, U"abc").front(), (Token { noMatch, U"" }));
}

TEST (Automaton, RulesAddedAfterMatchingAreCompiledIn)
{
    Automaton automaton (endToken, noMatch);
    automaton.addRule (1, Automaton::literal ("a"));
    EXPECT_EQ (matchAll (automaton, U"ab"), (std::vector<Token> { { 1, U"a" }, { noMatch, U"b" }, { endToken, U"" } }));

    // The automaton has already matched with one rule, so whatever it prepared for that must be
    // renewed: "b" changes from noMatch to 2.
    automaton.addRule (2, Automaton::literal ("b"));
    EXPECT_EQ (matchAll (automaton, U"ab"), (std::vector<Token> { { 1, U"a" }, { 2, U"b" }, { endToken, U"" } }));
}

TEST (Automaton, AnyExceptCoversEveryByteButTheTwo)
{
    struct Exception { int a, b; };

    // The pairs cover two ordinary characters, neighbours, the same character twice, both ends of
    // the byte range and the values next to them. The last pair lies outside the range, so it
    // excludes nothing and all 256 codes match.
    for (const auto e : { Exception { '"', '\\' }, Exception { 'a', 'b' }, Exception { 'x', 'x' },
                          Exception { 0, 255 }, Exception { 1, 254 }, Exception { 300, -4 } })
    {
        Automaton automaton (endToken, noMatch);
        automaton.addRule (1, Automaton::anyExcept (e.a, e.b));

        // Runs past 255 to show that the class ends there: codes 256 to 299 give noMatch whichever
        // pair is excluded.
        for (unsigned int code = 0; code < 300; ++code)
        {
            std::vector<unsigned int> text;
            const auto expected = code <= 255 && (int) code != e.a && (int) code != e.b ? 1 : noMatch;
            EXPECT_EQ (automaton.match (&code, 1, text), expected) << "code " << code << " except " << e.a << ", " << e.b;
        }
    }
}

TEST (Automaton, MatchesSequenceStopsAtFirstDifference)
{
    Automaton automaton (endToken, noMatch);
    shortAndLong (automaton);
    const unsigned int codes[] = { 'a', 'b', 'c', 'a' };
    // "abca" splits into "abc" (2), "a" (1) and the end token.
    const int good[] = { 2, 1, endToken };
    const int bad[] = { 1, 2 };

    EXPECT_TRUE (automaton.matchesSequence (codes, 4, good, 3));
    // Only as many numbers as the count says are compared, so a correct beginning passes although
    // input is left over.
    EXPECT_TRUE (automaton.matchesSequence (codes, 4, good, 1));
    // Fails at the first number, since the longest match at the start is rule 2 and not rule 1.
    EXPECT_FALSE (automaton.matchesSequence (codes, 4, bad, 2));
}

TEST (Automaton, LongInputNeedsNoDeepRecursion)
{
    Automaton automaton (endToken, noMatch);
    quotedText (automaton);
    separatorsThenBase (automaton);

    // The 1048576 backslashes form 524288 escape pairs, which leaves the last quote free to close
    // the text. An odd count would escape that quote and make the input unterminated.
    std::u32string input = U"\"" + std::u32string (1 << 20, U'\\') + U"\"";
    const auto tokens = matchAll (automaton, input);
    ASSERT_EQ (tokens.size(), 2u);
    EXPECT_EQ (tokens[0].number, 7);
    EXPECT_EQ (tokens[0].text.size(), input.size());

    // Blanks alone produce a single end token that carries all of them as its text.
    const auto blanks = matchAll (automaton, std::u32string (1 << 20, U' '));
    ASSERT_EQ (blanks.size(), 1u);
    EXPECT_EQ (blanks[0].text.size(), (size_t) 1 << 20);
}

TEST (Automaton, PrintsRulesNested)
{
    Automaton automaton (endToken, noMatch);
    // Added first but printed last: the expected lines list main rules before low-priority ones,
    // with one more blank of indentation for each nesting level.
    automaton.addLowPriorityRule (4, Automaton::repetition (Automaton::empty()));
    automaton.addRule (3, Automaton::alternation (Automaton::symbol ('x'), Automaton::range ('0', '9')));

    juce::StringArray lines;
    lube::StringArrayLineWriter writer (lines);
    automaton.printRules (writer);

    const juce::StringArray expected { "TokenRule(", " 3,", " AlternationRule(", "  SymbolMatchingRule(x)", "  ,",
                                       "  SymbolRangeRule(0-9)", " )", ")",
                                       "TokenRule(", " 4,", " RepetitionRule(", "  EmptyRule", " )", ")" };
    EXPECT_EQ (lines, expected);
}

TEST (Automaton, CloneIsDeepAndPrintsAlike)
{
    // The rule stays owned here and is only cloned. A clone comes back as a raw pointer that the
    // caller owns, so both clones are wrapped at once and then moved into their automaton.
    const auto rule = Automaton::concatenation (Automaton::literal ("ab"), Automaton::optional (Automaton::digit()));
    std::unique_ptr<Automaton::Rule> copy (rule->clone());

    Automaton original (endToken, noMatch), cloned (endToken, noMatch);
    original.addRule (1, Automaton::RulePtr (rule->clone()));
    cloned.addRule (1, std::move (copy));

    juce::StringArray a, b;
    lube::StringArrayLineWriter writerA (a), writerB (b);
    original.printRules (writerA);
    cloned.printRules (writerB);
    EXPECT_EQ (a, b);
    // Equal printouts show the same structure; matching "ab7" shows that the copy also works as a
    // rule.
    EXPECT_EQ (matchAll (cloned, U"ab7"), matchAll (original, U"ab7"));
}

} // namespace automaton_test
