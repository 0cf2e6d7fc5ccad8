/*
 * Pins down the text helpers: decoding and validating UTF-8, reading lines, tokenising, trimming,
 * quoting, number padding and identifier checks. Most tests are tables of input and expected
 * output, with edge cases such as empty, cut-off or overlong input beside the plain ones. The
 * small helpers at the top turn tokenizer output, raw bytes and string arrays into values that
 * compare easily and print readably when a check fails.
 */
#include "base/vice/StringTokenizer.h"
#include "base/vice/TextUtilities.h"

#include <gtest/gtest.h>

#include <cstring>

namespace text_utilities_test
{

juce::StringArray tokensOf (const juce::String& text, const juce::String& separators)
{
    juce::StringArray tokens;
    const vice::StringTokenizer tokenizer (text, separators);

    // The iterator is asked before each step whether it is done; empty text still passes through
    // once and yields one empty token.
    for (auto it = tokenizer.begin(); ! it.isDone();)
        tokens.add (it.next());

    return tokens;
}

juce::String fromBytes (std::initializer_list<unsigned char> bytes)
{
    // Parentheses select the range constructor, which converts each unsigned byte to char; the
    // length is passed on explicitly, so zero bytes reach the decoder.
    const std::vector<char> data (bytes.begin(), bytes.end());
    return vice::stringFromUtf8 (data.data(), data.size());
}

/** Readable form of a string array for failure messages. */
std::string joined (const juce::StringArray& strings)
{
    return ("[" + strings.joinIntoString ("|") + "]").toStdString();
}

} // namespace text_utilities_test

TEST (TextUtilities, ByteOrderMarkIsDetectedAndSkippedOnlyWhenComplete)
{
    const char marked[] = "\xef\xbb\xbf" "A";
    const char* bytes = marked;
    // Three bytes of mark plus the letter. With only 2 bytes the mark is incomplete and not
    // detected; after the skip, 4 - 3 = 1 byte is left and the pointer stands on 'A'. A second
    // skip finds no mark and must change nothing.
    std::size_t size = 4;

    EXPECT_FALSE (vice::hasUtf8ByteOrderMark (marked, 2));
    EXPECT_TRUE (vice::skipUtf8ByteOrderMark (bytes, size));
    EXPECT_EQ (size, 1u);
    EXPECT_EQ (*bytes, 'A');
    EXPECT_FALSE (vice::skipUtf8ByteOrderMark (bytes, size));
    EXPECT_EQ (size, 1u);
}

TEST (TextUtilities, StringFromUtf8DecodesAndReplacesMalformedBytes)
{
    using text_utilities_test::fromBytes;
    // Malformed input is replaced byte by byte, not sequence by sequence: the two bytes of a
    // cut-off three-byte character give two replacement characters, and a three-byte surrogate
    // half gives three.
    const juce::String replacement = juce::String::charToString (0xfffd);

    EXPECT_EQ (fromBytes ({ 0xef, 0xbb, 0xbf, 0x41 }), "A");
    EXPECT_EQ (fromBytes ({ 0xc3, 0xa9 }), juce::String::charToString (0xe9));
    EXPECT_EQ (fromBytes ({ 0xf0, 0x9f, 0x8e, 0xb5 }), juce::String::charToString (0x1f3b5));
    EXPECT_EQ (fromBytes ({ 0xc3, 0x41 }), replacement + "A");          // bad continuation
    EXPECT_EQ (fromBytes ({ 0x41, 0xe2, 0x82 }), "A" + replacement + replacement); // cut off at the end
    EXPECT_EQ (fromBytes ({ 0xc0, 0xaf }), replacement + replacement);  // overlong slash
    EXPECT_EQ (fromBytes ({ 0xed, 0xa0, 0x80 }).length(), 3);           // surrogate half
    EXPECT_EQ (fromBytes ({ 0x41, 0x00, 0x42 }), "A");                  // a zero byte ends the text
    EXPECT_EQ (fromBytes ({ 0xef, 0xbb }), replacement + replacement);  // half a mark is text
}

TEST (TextUtilities, ReadStreamTextAndLinesDropTheMarkAndBlankLines)
{
    const char data[] = "\xef\xbb\xbf  one \r\n\r\n two\n \n";
    // The size leaves out the literal's terminating zero. False means the stream reads the array
    // in place without copying, so the array must outlive it.
    juce::MemoryInputStream textStream (data, sizeof (data) - 1, false);
    EXPECT_EQ (vice::readStreamText (textStream), "  one \r\n\r\n two\n \n");

    juce::MemoryInputStream lineStream (data, sizeof (data) - 1, false);
    juce::StringArray lines;
    vice::readLines (lineStream, lines);
    // The text breaks into "  one ", empty pieces, " two" and " "; trimming and dropping the blank
    // ones leaves two lines.
    EXPECT_EQ (text_utilities_test::joined (lines), text_utilities_test::joined (juce::StringArray ({ "one", "two" })));

    juce::StringArray fromBytes;
    vice::readLinesFromUtf8 (data, sizeof (data) - 1, fromBytes);
    EXPECT_EQ (text_utilities_test::joined (fromBytes), text_utilities_test::joined (lines));
}

TEST (TextUtilities, TokenizerYieldsOneMoreTokenThanSeparators)
{
    // Texts and expected tokens (joined with "|" in brackets) are UTF-8.
    struct Case { const char* text; const char* separators; const char* tokens; };
    // Every separator character ends a token, so "a\r\nb" has two separators and three tokens, the
    // middle one empty. The separators form a set: with ",;" either character splits. The last
    // case checks that multi-byte characters come through whole.
    const Case cases[] = {
        { "", "\n\r", "[]" },
        { "a", "\n\r", "[a]" },
        { "a\r\nb", "\n\r", "[a||b]" },
        { ",a,,b,", ",", "[|a||b|]" },
        { "x;y,z", ",;", "[x|y|z]" },
        { "\xc3\xa9t\xc3\xa9|\xe2\x82\xac", "|", "[\xc3\xa9t\xc3\xa9|\xe2\x82\xac]" },
    };

    for (const auto& c : cases)
    {
        const auto text = juce::String (juce::CharPointer_UTF8 (c.text));
        EXPECT_EQ (text_utilities_test::joined (text_utilities_test::tokensOf (text, c.separators)), c.tokens);
    }
}

TEST (TextUtilities, TokenizerPositionsFollowNewText)
{
    vice::StringTokenizer tokenizer ("a b", " ");
    EXPECT_EQ (tokenizer.getSeparatorPositions(), juce::Array<int> ({ 1 }));

    tokenizer.setText ("  x ");
    // Separators at 0, 1 and 3 make four tokens: two empty ones, "x" and a final empty one. The
    // position 1 from the earlier text must not linger beside them.
    EXPECT_EQ (tokenizer.getSeparatorPositions(), juce::Array<int> ({ 0, 1, 3 }));
    EXPECT_EQ (tokenizer.getNumTokens(), 4);
    EXPECT_EQ (vice::StringTokenizer ("", " ").getNumTokens(), 1);

    auto it = tokenizer.begin();
    for (int i = 0; i < 4; ++i)
        it.next();
    EXPECT_TRUE (it.isDone());
    // Stepping past the end is allowed and gives an empty string.
    EXPECT_EQ (it.next(), "");
}

TEST (TextUtilities, SplitLinesTrimsAndDropsBlankLinesOfTheWholeArray)
{
    const juce::String text ("a\r\n\r\nb");

    juce::StringArray trimmed;
    vice::splitLines (text, trimmed, true, false);
    EXPECT_EQ (text_utilities_test::joined (trimmed), text_utilities_test::joined (juce::StringArray ({ "a", "b" })));

    juce::StringArray kept;
    vice::splitLines (text, kept, true, true);
    // The four break characters between "a" and "b" make five pieces, so three empty lines are
    // kept. "\r\n" is not treated as a single break.
    EXPECT_EQ (text_utilities_test::joined (kept), text_utilities_test::joined (juce::StringArray ({ "a", "", "", "", "b" })));

    // The clean-up also reaches entries that were in the array before the call: "  old " is
    // trimmed and the blank entry disappears.
    juce::StringArray earlier ({ "  old ", "   " });
    vice::splitLines (" c ", earlier, true, false);
    EXPECT_EQ (text_utilities_test::joined (earlier), text_utilities_test::joined (juce::StringArray ({ "old", "c" })));

    juce::StringArray untrimmed;
    vice::splitLines (" c \n \n", untrimmed, false, false);
    // A line of nothing but spaces counts as blank even when trimming is off, while " c " keeps
    // its spaces.
    EXPECT_EQ (text_utilities_test::joined (untrimmed), text_utilities_test::joined (juce::StringArray ({ " c " })));
}

TEST (TextUtilities, SplitTextUsesTheGivenSeparators)
{
    juce::StringArray all;
    vice::splitText ("a, b,,c", all, ",", true);
    EXPECT_EQ (text_utilities_test::joined (all), text_utilities_test::joined (juce::StringArray ({ "a", " b", "", "c" })));

    juce::StringArray nonEmpty;
    vice::splitText ("a, ,,c", nonEmpty, ",", false);
    // The piece holding a single space is dropped along with the empty one.
    EXPECT_EQ (text_utilities_test::joined (nonEmpty), text_utilities_test::joined (juce::StringArray ({ "a", "c" })));
}

TEST (TextUtilities, WhitespaceCleanUp)
{
    // A run of whitespace shrinks to one space, also at the ends, so this does not trim.
    EXPECT_EQ (vice::collapseWhitespace ("  x\t"), " x ");
    EXPECT_EQ (vice::collapseWhitespace ("a \r\n\t b"), "a b");
    EXPECT_EQ (vice::collapseWhitespace (""), "");
    // Each break character becomes its own space, which is why "\r\n" leaves two.
    EXPECT_EQ (vice::removeLineBreaks ("a\r\nb\nc"), "a  b c");
    // The second argument is a set of characters, not a suffix: the dot, the space and the other
    // dot are removed one after another.
    EXPECT_EQ (vice::trimTrailingCharacters ("name. .", ". "), "name");
    EXPECT_EQ (vice::trimTrailingCharacters ("name", ". "), "name");
    EXPECT_EQ (vice::trimTrailingCharacters ("", ". "), "");
}

TEST (TextUtilities, QuoteAndUnquoteRoundTrip)
{
    // The texts mix quotes and escape characters, including at the very end, where a badly escaped
    // backslash would swallow the closing quote.
    const char* texts[] = { "", "plain", "say \"hi\"", "back\\slash", "\\\"", "\\\\\"\"\\", "\"" };

    for (const char* t : texts)
    {
        const auto quoted = vice::quoteText (t, '"', '\\');
        EXPECT_TRUE (quoted.startsWithChar ('"') && quoted.endsWithChar ('"') && quoted.length() >= 2) << quoted;
        EXPECT_EQ (vice::unquoteText (quoted, '"', '\\'), juce::String (t)) << quoted;
    }

    EXPECT_EQ (vice::quoteText ("a\"b\\", '"', '\\'), "\"a\\\"b\\\\\"");
    // The escape may be the quote character itself; a doubled quote then stands for one.
    EXPECT_EQ (vice::unquoteText ("'it''s'", '\'', '\''), "it's");
    // Text without surrounding quotes gives an empty string, not the text itself.
    EXPECT_EQ (vice::unquoteText ("x", '"', '\\'), "");
}

TEST (TextUtilities, ZeroPadded)
{
    struct Case { int value; int width; const char* expected; };
    // The width is a minimum, so 1234 at width 3 is not cut. Negative values get no zeros, and the
    // padding has a limit: 5 at width 20 comes out shorter than 20 characters.
    const Case cases[] = {
        { 7, 3, "007" }, { 1234, 3, "1234" }, { 5, 20, "00000000000000005" }, { 0, 2, "00" },
        { 0, 0, "0" }, { -5, 4, "-5" }, { -5, 20, "-5" }, { 2147483647, 12, "002147483647" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vice::zeroPadded (c.value, c.width), c.expected) << c.value << " " << c.width;

    // Fractions are cut towards zero, so 7.9 gives 7 and -7.9 gives -7. The value 1.0e10 does not
    // fit a 32-bit int but must still print in full.
    EXPECT_EQ (vice::zeroPadded (7.9, 3), "007");
    EXPECT_EQ (vice::zeroPadded (-7.9, 3), "-7");
    EXPECT_EQ (vice::zeroPadded (1.0e10, 12), "010000000000");
    // Values with no usable whole number, namely not-a-number, infinity and huge magnitudes, give
    // an empty string.
    EXPECT_EQ (vice::zeroPadded (std::nan (""), 3), "");
    EXPECT_EQ (vice::zeroPadded (1.0e300, 3), "");
    EXPECT_EQ (vice::zeroPadded (-std::numeric_limits<double>::infinity(), 3), "");
}

TEST (TextUtilities, RandomLowercaseStringStaysInItsAlphabet)
{
    // The output is random, so the test draws repeatedly and checks only the bounds: 10 to 29
    // characters from 'a' to 'y', without 'z'.
    for (int i = 0; i < 50; ++i)
    {
        const auto s = vice::randomLowercaseString();
        EXPECT_GE (s.length(), 10);
        EXPECT_LE (s.length(), 29);
        EXPECT_TRUE (s.containsOnly ("abcdefghijklmnopqrstuvwxy")) << s;
    }
}

TEST (TextUtilities, IdentifierTests)
{
    struct Case { const char* text; bool identifier; bool withDashes; };
    // The first character must be a letter in both variants. Underscores and dashes are accepted
    // after it by the second variant only.
    const Case cases[] = {
        { "", false, false }, { "a", true, true }, { "a1", true, true }, { "1a", false, false },
        { "a_b", false, true }, { "a-b", false, true }, { "-a", false, false }, { "a b", false, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (vice::isIdentifier (c.text), c.identifier) << c.text;
        EXPECT_EQ (vice::isIdentifierWithDashes (c.text), c.withDashes) << c.text;
    }
}

TEST (TextUtilities, StrictUtf8RefusesWhatJuceWouldMisread)
{
    const struct { const char* bytes; bool valid; } cases[] = {
        { "plain", true },
        { "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9", true },
        { "\xc0\x80", false },          // overlong NUL
        { "\xc1\x81", false },          // overlong 'A'
        { "\xe0\x80\xaf", false },      // overlong '/'
        { "\xed\xa0\x80", false },      // surrogate
        { "\xf4\x90\x80\x80", false },  // above U+10FFFF
        { "\xe2\x82", false },          // cut short
        { "\x80", false },              // stray continuation byte
        { "\xf8\x88\x80\x80\x80", false },
    };

    // Measuring with strlen works because none of the byte sequences contains a zero byte; the
    // overlong NUL is spelled with two non-zero bytes.
    for (const auto& c : cases)
        EXPECT_EQ (vice::isStrictlyValidUtf8 (c.bytes, std::strlen (c.bytes)), c.valid) << c.bytes;
}

TEST (TextUtilities, TextFromOutsideIsRefusedOrRepairedButNeverOverflows)
{
    // Each invalid text carries its bytes on both sides, as a name or a packet from outside would.
    const struct { std::string bytes; bool valid; const char* repaired; } cases[] = {
        { "", true, "" },
        { "caf\xc3\xa9.zip", true, "caf\xc3\xa9.zip" },
        { "a\xc0\x80" "bbbbbbbbbbbbbbbb.zip", false, "a\xef\xbf\xbd\xef\xbf\xbd" "bbbbbbbbbbbbbbbb.zip" },
        { "x\xe0\x80\xaf" "y", false, "x\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" "y" },
        { "x\xed\xa0\x80" "y", false, "x\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" "y" },
        { "x\xff" "y", false, "x\xef\xbf\xbd" "y" },
        { "cut \xe2\x82", false, "cut \xef\xbf\xbd\xef\xbf\xbd" },
        { std::string ("zero\0after", 10), false, "zero" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bytes);
        const auto refused = vice::textFromOutside (c.bytes.data(), c.bytes.size(), vice::InvalidUtf8::refuse);
        const auto repaired = vice::textFromOutside (c.bytes.data(), c.bytes.size(), vice::InvalidUtf8::replace);

        // Accepted text must come back byte for byte; "(refused)" stands in for an empty optional.
        EXPECT_EQ (refused.value_or ("(refused)").toStdString(), c.valid ? c.bytes : "(refused)");

        ASSERT_TRUE (repaired.has_value());
        EXPECT_EQ (repaired->toStdString(), c.repaired);
        // Comparing the byte count as well ties the stored length to the visible text. Every
        // replaced byte grows to three, so the result can be longer than the input.
        EXPECT_EQ ((size_t) repaired->getNumBytesAsUTF8(), std::strlen (c.repaired));

        // A zero-terminated string reads up to its first zero byte.
        const auto terminated = vice::textFromOutside (c.bytes.c_str(), vice::InvalidUtf8::replace);
        ASSERT_TRUE (terminated.has_value());
        EXPECT_EQ (terminated->toStdString(), c.repaired);
    }

    // A null pointer counts as empty text, not as invalid text: even in refusing mode the optional
    // holds an empty string, and the given length of 5 is ignored.
    EXPECT_EQ (vice::textFromOutside (nullptr, 5, vice::InvalidUtf8::refuse), juce::String());
    EXPECT_EQ (vice::textFromOutside (nullptr, vice::InvalidUtf8::refuse), juce::String());
}
