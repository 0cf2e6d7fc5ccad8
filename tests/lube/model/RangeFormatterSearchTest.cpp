/*
 * Checks three small text-related classes: ranges with open or closed limits, a formatter for
 * decimal numbers, and a text search with its own written form. Most tests run a table of cases
 * through one operation and print the failing case. Where text can be read back, a failed read
 * must leave the target unchanged, so targets start with recognisable values. The reading tests
 * for ranges and searches use a token stream, which also shows how much input was consumed.
 */
#include "lube/model/DecimalNumberFormatter.h"
#include "lube/model/Range.h"
#include "lube/model/TextSearch.h"
#include "tests/lube/model/ValueTextStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (Range, ContainsFollowsTheOpennessOfEachLimit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { bool lowOpen, highOpen; double x; bool contained; };
    // Closed limits include the limit itself, open ones do not, and each side is judged alone. NaN
    // counts as contained only when both limits are closed: it is neither below 0 nor above 10,
    // but it also fails the strict comparison an open limit asks for.
    const Case cases[] = {
        { false, false, 0.0, true }, { false, false, 10.0, true }, { false, false, 10.5, false },
        { true, true, 0.0, false }, { true, true, 10.0, false }, { true, true, 5.0, true },
        { false, true, 0.0, true }, { false, true, 10.0, false }, { false, false, -0.5, false },
        { false, false, nan, true }, { true, false, nan, false }, { false, true, nan, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lube::Range<double> (0.0, c.lowOpen, 10.0, c.highOpen).contains (c.x), c.contained)
            << c.lowOpen << c.highOpen << " " << c.x;

    EXPECT_TRUE (lube::Range<int> (0, false, 10, false).contains (10));
    EXPECT_FALSE (lube::Range<int> (0, true, 10, true).contains (0));
}

TEST (Range, TextFormsOfTheLimits)
{
    // An open limit is written with its bracket turned outwards, so 0 to 10 with both ends open
    // becomes ]0, 10[.
    EXPECT_EQ (lube::Range<int> (0, false, 10, false).serialize(), "[0, 10]");
    EXPECT_EQ (lube::Range<int> (0, true, 10, true).serialize(), "]0, 10[");
    EXPECT_EQ (lube::Range<int> (0, false, 10, true).serialize(), "[0, 10[");
    // A whole double is written without a fraction, while the float 1.0 below keeps its .0.
    EXPECT_EQ (lube::Range<double> (0.0, true, 1.0, true).serialize(), "]0, 1[");
    EXPECT_EQ (lube::Range<double> (-0.5, false, 1e20, false).serialize(), "[-0.5, 100000000000000000000]");
    EXPECT_EQ (lube::Range<float> (0.25f, false, 1.0f, true).serialize(), "[0.25, 1.0[");
    EXPECT_EQ (lube::Range<juce::String> ("a", false, "z z", false).serialize(), "[a, \"z z\"]");
    EXPECT_EQ (lube::Range<lube::Index> (lube::Index (0), false, lube::Index::none, true).serialize(), "[#0, #-1[");
    EXPECT_EQ (lube::Range<lube::Id> (lube::Id (1), false, lube::Id (2), false).serialize(), "[@1, @2]");
    // The right limit alone writes its value and closing bracket. The value, with all 64 bits set,
    // exceeds the signed range, so it must be written as unsigned.
    EXPECT_EQ (lube::Range<std::uint64_t> (0, false, ~std::uint64_t (0), false).right.serialize(), "18446744073709551615]");

    lube::Range<int> range (1, false, 2, false);
    lube_model_test::ValueTextStream stream ("[1, 2]");
    // Neither a range nor a single limit can be read back, and neither attempt consumes a token:
    // the opening bracket is still next.
    EXPECT_FALSE (range.deserialize (stream.tokens));
    EXPECT_FALSE (range.left.deserialize (stream.tokens));
    EXPECT_EQ (stream.peek(), lube::ValueScanner::openBracket);

    const lube::Range<int> copy (range);
    EXPECT_EQ (copy.serialize(), "[1, 2]");
    // A copy starts its own reference count at 0.
    EXPECT_EQ (copy.getReferenceCount(), 0);
}

TEST (DecimalNumberFormatter, Format)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { int decimals; const char* suffix; bool emptyIsNaN; double x; const char* text; };
    // With decimals, an exact half moves away from zero, so -0.0625 gives -0.063. With 0 decimals
    // it goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A count of 0 keeps the suffix,
    // while -1 drops it. NaN has three forms: empty text if emptyIsNaN is set, otherwise "nan"
    // with decimals and "0" without.
    const Case cases[] = {
        { 3, "", false, 1.5, "1.500" },
        { 3, "", false, 0.0625, "0.063" },      // an exact half rounds up
        { 1, "", false, 0.15, "0.1" },          // 0.15 lies just below the half
        { 3, "", false, -0.0004, "-0.000" },
        { 3, "", false, -0.0625, "-0.063" },
        { 3, "", false, 0.0, "0.000" },
        { 2, " dB", false, -6.0, "-6.00 dB" },
        { 3, "", false, 1e20, "100000000000000000000.000" },
        { 3, "", true, nan, "" },
        { 3, "", false, nan, "nan" },
        { 0, "", false, 2.5, "2" },
        { 0, "", false, 3.5, "4" },
        { 0, "", false, -2.5, "-2" },
        { 0, " ms", false, 12.4, "12 ms" },
        { 0, "", false, nan, "0" },
        { 0, "", false, 1e30, "1000000000000000019884624838656" },
        { 0, "", false, -3e9, "-3000000000" },
        { -1, " Hz", false, 440.0, "440" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lube::DecimalNumberFormatter (c.decimals, c.suffix, c.emptyIsNaN).format (c.x), c.text)
            << c.decimals << " " << c.x;
}

TEST (DecimalNumberFormatter, ParseAcceptsNumbersOnly)
{
    struct Case { const char* suffix; bool emptyIsNaN; const char* text; bool accepted; double result; };
    // No accepted case yields this number, so finding it afterwards proves that a rejected text
    // did not write to the result.
    const double unchanged = -99.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The suffix may be missing, or stand without its space, but it is not enough by itself. The
    // number must fill the rest of the text, so a trailing letter, a comma or a hexadecimal prefix
    // is refused. Blank text is accepted only with emptyIsNaN, which does not make other invalid
    // text acceptable. A number too large for a double, such as 1e999, is refused too.
    const Case cases[] = {
        { "", false, "+ 12.5", true, 12.5 },
        { "", false, "  -3 ", true, -3.0 },
        { "", false, "1e3", true, 1000.0 },
        { "", false, ".5", true, 0.5 },
        { " Hz", false, "440 Hz", true, 440.0 },
        { " Hz", false, "440Hz ", true, 440.0 },
        { " Hz", false, "440", true, 440.0 },
        { "", false, "abc", false, unchanged },
        { "", true, "abc", false, unchanged },
        { "", false, "", false, unchanged },
        { "", true, "  ", true, nan },
        { "", false, "1,5", false, unchanged },   // never read as 15
        { "", false, "1,250", false, unchanged },
        { "", false, "12abc", false, unchanged },
        { "", false, "0x10", false, unchanged },
        { "", false, "inf", false, unchanged },
        { "", false, "nan", false, unchanged },
        { "", false, "1e999", false, unchanged },
        { " Hz", false, "Hz", false, unchanged },
    };

    for (const auto& c : cases)
    {
        const lube::DecimalNumberFormatter formatter (2, c.suffix, c.emptyIsNaN);
        double result = unchanged;
        EXPECT_EQ (formatter.parse (c.text, result), c.accepted) << c.text;
        // canParse has to agree with parse in each case.
        EXPECT_EQ (formatter.canParse (c.text), c.accepted) << c.text;

        // NaN never equals itself, so it needs its own check. Rejected cases take the other branch
        // and compare with the unchanged value.
        if (std::isnan (c.result))
            EXPECT_TRUE (std::isnan (result)) << c.text;
        else
            EXPECT_EQ (result, c.result) << c.text;
    }
}

TEST (DecimalNumberFormatter, WhatItWritesItReadsBack)
{
    // Three decimals hold the sample numbers exactly, 1234.125 included, so equality can be
    // strict. NaN survives because the flag makes it an empty text, which is read back as NaN.
    const lube::DecimalNumberFormatter formatter (3, " s", true);

    for (double x : { 0.0, 1.5, -2.25, 1234.125, std::numeric_limits<double>::quiet_NaN() })
    {
        double read = 0.0;
        ASSERT_TRUE (formatter.parse (formatter.format (x), read)) << x;
        EXPECT_TRUE (read == x || (std::isnan (read) && std::isnan (x))) << x;
    }
}

TEST (TextSearch, Matching)
{
    using lube::TextSearch;
    struct Case { const char* pattern; TextSearch::Mode mode; bool caseSensitive, keepWhitespace; const char* text; bool matches; };
    // Unless whitespace is kept, a run of it counts as one space in both pattern and text, so "a
    // b" is found in "xA B y" when case is ignored. With mode none, an empty pattern matches
    // anything, but the pattern "a" does not even match "a".
    const Case cases[] = {
        { "", TextSearch::none, false, false, "anything", true },
        { "", TextSearch::equals, true, true, "", true },
        { "a", TextSearch::none, false, false, "a", false },
        { "a  b", TextSearch::contains, false, false, "xA B y", true },
        { "a  b", TextSearch::contains, false, true, "xA B y", false },
        { "a b", TextSearch::equals, true, false, "a   b", true },
        { "a b", TextSearch::equals, true, false, "A b", false },
        { "a b", TextSearch::equals, true, true, "a   b", false },
        { "ab", TextSearch::startsWith, false, false, "ABc", true },
        { "ab", TextSearch::startsWith, true, false, "ABc", false },
        { "bc", TextSearch::endsWith, false, false, "aBC", true },
        { "bc", TextSearch::endsWith, false, false, "bca", false },
        { " x", TextSearch::startsWith, false, false, "\t\tx", true },   // the ends are collapsed, not trimmed
        { "x", TextSearch::equals, false, false, " x", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (TextSearch (c.pattern, c.mode, c.caseSensitive, c.keepWhitespace).matches (c.text), c.matches)
            << c.pattern << " / " << c.text;

    EXPECT_FALSE (TextSearch().isActive());
    EXPECT_TRUE (TextSearch ("x", TextSearch::contains, false, false).isActive());
}

TEST (TextSearch, TextFormsRoundTrip)
{
    using lube::TextSearch;
    struct Case { TextSearch search; const char* text; };
    // The form is an asterisk, a sign for the mode, an underscore if whitespace is kept, a minus
    // if case matters, then the pattern. Quotes keep the pattern apart from the marks: without
    // them, "-5" after the case mark would start with two minus signs, and a repeated mark is
    // refused.
    const Case cases[] = {
        { TextSearch ("ab", TextSearch::startsWith, false, false), "*^ab" },
        { TextSearch ("ab", TextSearch::equals, true, false), "*=-ab" },
        { TextSearch ("ab", TextSearch::contains, false, true), "*/_ab" },
        { TextSearch ("ab", TextSearch::endsWith, true, true), "*$_-ab" },
        { TextSearch ("  two words ", TextSearch::contains, false, true), "*/_\"  two words \"" },
        { TextSearch ("", TextSearch::equals, false, false), "*=\"\"" },
        { TextSearch ("say \"hi\"", TextSearch::equals, false, false), "*=\"say \\\"hi\\\"\"" },
        { TextSearch ("next", TextSearch::equals, false, false), "*=\"next\"" },
        { TextSearch ("-5", TextSearch::startsWith, true, false), "*^-\"-5\"" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.search.serialize(), c.text);

        // Starts with another pattern, mode none and both flags set, so a field that the read
        // forgets to overwrite shows up in at least one case.
        TextSearch read ("old", TextSearch::none, true, true);
        lube_model_test::ValueTextStream stream (c.search.serialize());
        ASSERT_TRUE (read.deserialize (stream.tokens)) << c.text;
        // The written form has to be consumed to its end, with no token left over.
        EXPECT_EQ (stream.peek(), lube::ValueScanner::endOfInput) << c.text;
        EXPECT_EQ (read.getPattern(), c.search.getPattern()) << c.text;
        EXPECT_EQ (read.getMode(), c.search.getMode()) << c.text;
        EXPECT_EQ (read.isCaseSensitive(), c.search.isCaseSensitive()) << c.text;
        EXPECT_EQ (read.keepsWhitespace(), c.search.keepsWhitespace()) << c.text;
    }

    // Mode none writes the bare pattern and drops both flags. Such text has no operator and cannot
    // be read back, so it stays out of the table above.
    EXPECT_EQ (TextSearch ("ab", TextSearch::none, true, true).serialize(), "ab");
}

TEST (TextSearch, MarksInEitherOrderEachAtMostOnce)
{
    struct Case { const char* text; bool accepted; bool caseSensitive, keepWhitespace; };
    // serialize puts the underscore first, but the reader takes the marks in either order and
    // allows spaces around them. A mark given twice makes the whole text invalid.
    const Case cases[] = {
        { "*=-_x", true, true, true },
        { "*= _ - x", true, true, true },
        { "*=__x", false, false, false },
        { "*=--x", false, false, false },
        { "*=x", true, false, false },
    };

    for (const auto& c : cases)
    {
        lube::TextSearch search;
        lube_model_test::ValueTextStream stream (c.text);
        EXPECT_EQ (search.deserialize (stream.tokens), c.accepted) << c.text;

        // The flags have a meaning only after a successful read.
        if (c.accepted)
        {
            EXPECT_EQ (search.isCaseSensitive(), c.caseSensitive) << c.text;
            EXPECT_EQ (search.keepsWhitespace(), c.keepWhitespace) << c.text;
        }
    }
}

TEST (TextSearch, AFailedReadChangesNothing)
{
    // These fail at different points: "x" and "=x" lack the asterisk, "**x" has no valid mode
    // after it, "*=" and "*=_" end before a pattern, and "*= 5" offers a number where a pattern is
    // expected.
    const char* texts[] = { "x", "*= 5", "*=", "**x", "=x", "", "*=_" };

    for (const char* text : texts)
    {
        lube::TextSearch search ("keep", lube::TextSearch::endsWith, true, false);
        lube_model_test::ValueTextStream stream (text);
        EXPECT_FALSE (search.deserialize (stream.tokens)) << text;
        // This one string covers pattern, mode and both flags, so it would reveal a partly applied
        // read.
        EXPECT_EQ (search.serialize(), "*$-keep") << text;
    }

    // Uses a fresh stream to look at the input side of a failed read, where the loop above looked
    // at the search itself.
    lube_model_test::ValueTextStream stream ("x");
    lube::TextSearch search;
    search.deserialize (stream.tokens);
    EXPECT_EQ (stream.peek(), lube::ValueScanner::identifier); // no operator: nothing consumed
}
