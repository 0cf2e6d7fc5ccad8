/*
 * Scans text with table-driven scanners and compares the token numbers and texts that come out. A
 * scanner's constructor fills its table with separators, literals and token classes, and scanAll
 * then calls scan until that scanner's own end token, which it keeps as the last element. The
 * token stream tests put lookahead, marks and rewinding on top of the same scanner. The source
 * tests mostly skip the scanner and read character codes directly, to check ranges, UTF-8
 * decoding, compression and buffering.
 */
#include "lube/text/FileTextSource.h"
#include "lube/text/InputStreamTextSource.h"
#include "lube/text/MemoryTextSource.h"
#include "lube/text/StringTextSource.h"
#include "lube/text/TokenStreamInternals.h"

#include <gtest/gtest.h>

namespace scanner_test
{

// Unscoped, so the names convert to int and compare directly with scanned token numbers.
enum { integer = 30, hexInteger = 31, real = 32, identifier = 33, quoted = 34 };

class NumbersAndWords : public lube::Scanner
{
public:
    // The first argument is the end token, the second the number for text that no entry matches.
    NumbersAndWords() : Scanner (-1, -2)
    {
        // Carriage return is left out on purpose of the table below, where "a\r" ends in a
        // no-match token.
        setSeparators (" \t\n");
        addIntegerClass (integer);
        addHexIntegerClass (hexInteger);
        addRealClass (real);
        addIdentifierClass (identifier);
        addQuotedStringClass (quoted, '"', '\\');
    }
};

class Base : public lube::Scanner
{
public:
    Base() : Scanner (-1, -2)
    {
        setSeparators (" \t\n");
        addLiteral (0, "base");
    }
};

class Derived : public Base
{
public:
    // The base constructor has run by now, so its separators and "base" are already in the table
    // and this literal is added to them.
    Derived() { addLiteral (1, "derived"); }
};

struct Token
{
    int number;
    juce::String text;

    bool operator== (const Token&) const = default;
};

// Must be in the namespace of Token, where the test library looks for it when it prints a
// mismatch.
std::ostream& operator<< (std::ostream& out, const Token& t)
{
    return out << t.number << " '" << t.text << "'";
}

/** Scans up to and including the end token (bounded, in case the end never comes). */
std::vector<Token> scanAll (lube::Scanner& scanner, lube::TextSource& source)
{
    std::vector<Token> tokens;

    for (int i = 0; i < 10000; ++i)
    {
        Token t;
        t.number = scanner.scan (source, t.text);
        tokens.push_back (t);

        // The end token is asked of the scanner because the tables here use different ones, -1 and
        // 100.
        if (t.number == scanner.getEndToken())
            break;
    }

    return tokens;
}

std::vector<Token> scanAll (lube::Scanner& scanner, const juce::String& text)
{
    // The source lives until the inner call returns, which is long enough because the tokens hold
    // their own strings.
    lube::StringTextSource source (text);
    return scanAll (scanner, source);
}

struct Case
{
    const char* input;
    std::vector<Token> expected;
};

TEST (Scanner, ChoosesTokensOfNumbersWordsAndQuotes)
{
    // An integer has no leading zeros, so "007" falls into 0, 0 and 7. The hex prefix needs a
    // lower-case x but no digits after it, and "1." is already a real. A minus sign before 0 is
    // accepted only when a real follows: "-0.5" is one token, while "-0" matches nothing.
    const Case cases[] = {
        { "007", { { integer, "0" }, { integer, "0" }, { integer, "7" }, { -1, "" } } },
        { "0x1F", { { hexInteger, "0x1F" }, { -1, "" } } },
        { "0x", { { hexInteger, "0x" }, { -1, "" } } },
        { "0xg", { { hexInteger, "0x" }, { identifier, "g" }, { -1, "" } } },
        { "0X1", { { integer, "0" }, { identifier, "X1" }, { -1, "" } } },
        { "1.05", { { real, "1.05" }, { -1, "" } } },
        { "-0.5", { { real, "-0.5" }, { -1, "" } } },
        { "1.", { { real, "1." }, { -1, "" } } },
        { "-0", { { -2, "-0" }, { -1, "" } } },
        { "-12 3", { { integer, "-12" }, { integer, "3" }, { -1, "" } } },
        { "12abc", { { integer, "12" }, { identifier, "abc" }, { -1, "" } } },
        { "x1y2", { { identifier, "x1y2" }, { -1, "" } } },
        { "a_b", { { identifier, "a" }, { -2, "_b" }, { -1, "" } } },
        { "\"a\\\"b\"", { { quoted, "\"a\\\"b\"" }, { -1, "" } } },
        { "\"ab", { { -2, "\"ab" }, { -1, "" } } },
        { " -5", { { integer, "-5" }, { -1, "" } } },
        { " \t\n ", { { -1, " \t\n " } } },
        { "", { { -1, "" } } },
        { "a\r", { { identifier, "a" }, { -2, "\r" }, { -1, "" } } },
    };

    NumbersAndWords scanner;

    for (const auto& c : cases)
        EXPECT_EQ (scanAll (scanner, c.input), c.expected) << "input '" << c.input << "'";

    // A quoted text holds characters beyond code 255 too.
    EXPECT_EQ (scanAll (scanner, juce::String::fromUTF8 ("\"\xe2\x82\xac\"")),
               (std::vector<Token> { { quoted, juce::String::fromUTF8 ("\"\xe2\x82\xac\"") }, { -1, "" } }));
}

TEST (Scanner, SubclassExtendsItsBaseTable)
{
    Derived scanner;
    // Both literals and the blanks between them are recognised, so extending the table has not
    // replaced what the base put there.
    EXPECT_EQ (scanAll (scanner, "derived base derived"),
               (std::vector<Token> { { 1, "derived" }, { 0, "base" }, { 1, "derived" }, { -1, "" } }));
}

TEST (Scanner, LiteralsSymbolsAndHexBytes)
{
    struct Table : lube::Scanner
    {
        // Other numbers than in the scanners above show that end and no-match results come from
        // these arguments.
        Table() : Scanner (100, 101)
        {
            // Empty texts and an empty list are accepted here without becoming tokens: the inputs
            // below still finish with 100, not with 1 or 2.
            addLiteral (1, "");
            // "year" is the beginning of "years" and listed after it, yet the longest text wins in
            // either case: "yearsyearY" gives "years", "year" and "Y".
            addLiterals (2, { "", "Y", "years", "year" });
            addLiterals (3, {});
            addSymbol (4, 0xe9);
            addLiteral (5, juce::String::fromUTF8 ("\xc3\xa8"));
            addLiteral (6, juce::String::fromUTF8 ("\xc3\xa8x"));
            // Takes exactly two hex digits: "0x1f0xA" gives "0x1f", and the rest "0xA" is one
            // digit short and matches nothing.
            addHexByteClass (7);
            // Has no sign, so "-1" is a no-match as a whole.
            addUnsignedIntegerClass (8);
        }
    } scanner;

    const Case cases[] = {
        { "yearsyearY", { { 2, "years" }, { 2, "year" }, { 2, "Y" }, { 100, "" } } },
        { "0x1f0xA", { { 7, "0x1f" }, { 101, "0xA" }, { 100, "" } } },
        { "-1", { { 101, "-1" }, { 100, "" } } },
        { "120", { { 8, "120" }, { 100, "" } } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (scanAll (scanner, c.input), c.expected) << "input '" << c.input << "'";

    // A one-character literal compares the character code; a longer one UTF-8 bytes, which
    // never equal a decoded character.
    const auto eAcute = juce::String::fromUTF8 ("\xc3\xa9"), eGrave = juce::String::fromUTF8 ("\xc3\xa8");
    EXPECT_EQ (scanAll (scanner, eAcute + eGrave), (std::vector<Token> { { 4, eAcute }, { 5, eGrave }, { 100, "" } }));
    // The result is 5 and not 6, because the longer literal is held as bytes and cannot match the
    // decoded character.
    EXPECT_EQ (scanAll (scanner, eGrave + "x").front().number, 5);
}

TEST (Scanner, SamplesCheckExpectedTokens)
{
    NumbersAndWords scanner;
    EXPECT_TRUE (scanner.selfTest());

    // The first sample lists the end token and so covers its whole text. The second stops after
    // two tokens and leaves "rest" unchecked.
    const lube::Scanner::Sample good[] = {
        lube::Scanner::Sample ("12 abc").expect (integer).expect (identifier).expect (-1),
        lube::Scanner::Sample ("0x \"q\" rest").expect (hexInteger).expect (quoted),
    };
    // The first sample is right, so the failure has to come from a later one. The other two are
    // both wrong, so the outcome does not depend on whether checking stops at the first mismatch.
    const lube::Scanner::Sample bad[] = {
        lube::Scanner::Sample ("12").expect (integer),
        lube::Scanner::Sample ("12").expect (real),
        lube::Scanner::Sample ("never checked").expect (quoted),
    };

    EXPECT_TRUE (lube::Scanner::checkSamples (scanner, good, std::size (good)));
    EXPECT_FALSE (lube::Scanner::checkSamples (scanner, bad, std::size (bad)));
}

//==============================================================================
TEST (TokenStream, PeeksWithoutConsuming)
{
    NumbersAndWords scanner;
    lube::StringTextSource source ("abc def");
    lube::TokenStream stream (new lube::TokenStreamInternals (source, scanner));
    auto shared = stream;

    // Looking two tokens ahead first means that both are already scanned when the nearer one is
    // asked for, and neither may be lost.
    EXPECT_EQ (stream->peekToken (2), identifier);
    EXPECT_EQ (stream->peekToken (1), identifier);

    juce::String text;
    // The copy refers to the same stream, so a token taken through it is gone for the other handle
    // as well.
    EXPECT_EQ (shared->nextToken (text), identifier);
    EXPECT_EQ (text, "abc");
    EXPECT_EQ (stream->nextToken (text), identifier);
    EXPECT_EQ (text, "def");
    EXPECT_EQ (stream->peekToken (1), -1);
    // Once the end is reached, a very large distance and a distance of 0 both give the end token.
    EXPECT_EQ (stream->peekToken (1000000), -1);
    EXPECT_EQ (stream->peekToken (0), -1);
    EXPECT_EQ (stream->nextToken (text), -1);
    EXPECT_EQ (stream->nextToken (text), -1);
}

TEST (TokenStream, NextWithoutPeekScansDirectly)
{
    NumbersAndWords scanner;
    lube::StringTextSource source ("1 x  ");
    lube::TokenStream stream (new lube::TokenStreamInternals (source, scanner));

    juce::String text;
    EXPECT_EQ (stream->nextToken (text), integer);
    EXPECT_EQ (text, "1");
    // Looks past the end while "x" is still unread. The tokens found on the way are kept,
    // including the end token with its two blanks.
    EXPECT_EQ (stream->peekToken (3), -1);
    EXPECT_EQ (stream->nextToken (text), identifier);
    EXPECT_EQ (stream->nextToken (text), -1);
    EXPECT_EQ (text, "  ");
    // The end token can be taken again, but the blanks belong to the first one only, so the text
    // is now empty.
    EXPECT_EQ (stream->nextToken (text), -1);
    EXPECT_EQ (text, "");
}

TEST (TokenStream, RewindPutsBackWhatAnAttemptConsumed)
{
    NumbersAndWords scanner;
    lube::StringTextSource source ("a 1 b 2");
    lube::TokenStream stream (new lube::TokenStreamInternals (source, scanner));
    juce::String text;

    // An outer attempt that keeps its first token, with an inner one that fails and is undone.
    const auto outer = stream->mark();
    EXPECT_EQ (stream->nextToken (text), identifier);
    const auto inner = stream->mark();
    EXPECT_EQ (stream->nextToken (text), integer);
    EXPECT_EQ (stream->nextToken (text), identifier);
    // Returns to the place of the inner mark, after "a", and leaves the outer mark valid for its
    // own rewind below.
    stream->rewind (inner);
    EXPECT_EQ (stream->nextToken (text), integer);
    EXPECT_EQ (text, "1");
    // Goes back to the very start, although tokens after this mark were already rewound and read a
    // second time.
    stream->rewind (outer);

    EXPECT_EQ (stream->nextToken (text), identifier);
    EXPECT_EQ (text, "a");

    // A committed attempt keeps what it consumed, and nothing is remembered once no mark is held.
    const auto kept = stream->mark();
    EXPECT_EQ (stream->nextToken (text), integer);
    // Gives up the mark without moving, so the next token is "b" and not the "1" read before.
    stream->commit (kept);
    EXPECT_EQ (stream->nextToken (text), identifier);
    EXPECT_EQ (text, "b");

    // Past the end the end token comes back as often as it is rewound.
    const auto atEnd = stream->mark();
    EXPECT_EQ (stream->nextToken (text), integer);
    EXPECT_EQ (stream->nextToken (text), -1);
    stream->rewind (atEnd);
    EXPECT_EQ (stream->peekToken (1), integer);
    // The end token was read and then rewound, so it must come again in its place behind "2".
    EXPECT_EQ (stream->peekToken (2), -1);
    EXPECT_EQ (stream->nextToken (text), integer);
    EXPECT_EQ (text, "2");
    EXPECT_EQ (stream->nextToken (text), -1);
}

//==============================================================================
std::vector<unsigned int> readAll (lube::TextSource& source)
{
    std::vector<unsigned int> codes;

    // The limit only guards against a source that never ends. The longest text read here, in the
    // compression test, has 16890 characters.
    while (source.hasMore() && codes.size() < 100000)
        codes.push_back (source.read());

    return codes;
}

TEST (StringTextSource, ReadsClampedRanges)
{
    // Four characters of one, two, one and four UTF-8 bytes, so a range counted in bytes would
    // give different results from one counted in characters.
    const auto text = juce::String::fromUTF8 ("a\xc3\xa9z\xf0\x9f\x8e\xb5");

    struct Range { int start, end; std::vector<unsigned int> expected; };
    // A negative end stands for the end of the text, a negative start counts as 0, and an end of
    // 99 is cut to 4. A start at or behind the resulting end reads nothing, as with 3 to 1.
    const Range ranges[] = {
        { 0, -1, { 'a', 0xe9, 'z', 0x1f3b5 } },
        { 1, 3, { 0xe9, 'z' } },
        { 3, -5, { 0x1f3b5 } },
        { -4, 1, { 'a' } },
        { 2, 99, { 'z', 0x1f3b5 } },
        { 3, 1, {} },
        { 9, -1, {} },
    };

    for (const auto& r : ranges)
    {
        lube::StringTextSource source (text, r.start, r.end);
        EXPECT_EQ (readAll (source), r.expected) << r.start << ".." << r.end;
    }
}

TEST (InputStreamTextSource, DecodesUtf8ReplacingOnlyMalformedBytes)
{
    // The Unicode replacement character.
    constexpr unsigned int bad = 0xfffd;

    struct Case { std::string bytes; std::vector<unsigned int> expected; };
    // A valid beginning that breaks off costs one replacement for all its bytes, and the byte that
    // broke it is decoded anew: e2 82 c3 a9 gives one replacement and then the e9. Where the
    // second byte is already not allowed after the first, as in e0 80 af, each byte is replaced
    // separately.
    const Case cases[] = {
        { "\xc3\xa9", { 0xe9 } },
        { "\xc3\x41", { bad, 'A' } },
        { "\x80z", { bad, 'z' } },
        { "\xe2\x82\xac", { 0x20ac } },
        { "\xe2\x82", { bad } },
        { "\xe2\x82\xc3\xa9", { bad, 0xe9 } },
        { "\xf0\x9f\x8e\xb5!", { 0x1f3b5, '!' } },
        { "\xc0\xaf", { bad, bad } },                // overlong '/'
        { "\xe0\x80\xaf", { bad, bad, bad } },       // overlong
        { "\xed\xa0\x80", { bad, bad, bad } },       // surrogate
        { "\xf4\x90\x80\x80", { bad, bad, bad, bad } }, // above U+10FFFF
        { "\xff\xfe", { bad, bad } },
        { std::string ("a\0b", 3), { 'a', 0, 'b' } },
        { "", {} },
    };

    for (const auto& c : cases)
    {
        lube::MemoryTextSource source (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (readAll (source), c.expected) << testing::PrintToString (c.bytes);
    }
}

TEST (InputStreamTextSource, ReadsCompressedAndBufferedStreams)
{
    // The two-byte character in each item lets buffer borders fall inside a sequence. The first
    // items take four bytes each, so the third full buffer of 7 bytes ends at byte 21, between the
    // two bytes of the item that begins at byte 20.
    juce::String text;
    for (int i = 0; i < 3000; ++i)
        text << juce::String::fromUTF8 ("\xc3\xa9") << i << ' ';

    juce::MemoryBlock packed;
    {
        // The inner scope matters: the compressor writes its last data on destruction, and the
        // memory stream it owns then sets the final size of the block. Read earlier, the packed
        // data would be incomplete.
        juce::GZIPCompressorOutputStream zip (new juce::MemoryOutputStream (packed, false), 9, true);
        zip.writeText (text, false, false, nullptr);
    }

    std::vector<unsigned int> expected;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        expected.push_back ((unsigned int) p.getAndAdvance());

    // The data is pointed to and not owned, so both memory blocks have to outlive the loop.
    struct Options { int compression, bufferSize; const juce::MemoryBlock* data; };

    juce::MemoryBlock plain (text.toRawUTF8(), text.getNumBytesAsUTF8());
    for (const auto o : { Options { 0, 0, &plain }, Options { 0, 7, &plain }, Options { 1, 0, &packed }, Options { 1, 3, &packed } })
    {
        // The memory stream keeps its own copy of the data, and the source takes over the stream.
        lube::InputStreamTextSource source (core::Owned<juce::InputStream> (new juce::MemoryInputStream (*o.data, true)),
                                            o.compression, o.bufferSize);
        EXPECT_EQ (readAll (source), expected) << o.compression << " " << o.bufferSize;
    }

    // Plain text handed over as compressed data. What comes out is not compared; the source only
    // has to reach its end instead of claiming more data for ever.
    lube::InputStreamTextSource corrupt (core::Owned<juce::InputStream> (new juce::MemoryInputStream (plain, true)), 1, 0);
    readAll (corrupt);
    EXPECT_FALSE (corrupt.hasMore());

    // A null stream reads as empty, even with compression and a buffer requested.
    lube::InputStreamTextSource none (core::Owned<juce::InputStream> {}, 1, 16);
    EXPECT_FALSE (none.hasMore());
}

TEST (FileTextSource, ScansFilesAndTreatsUnreadableOnesAsEmpty)
{
    juce::TemporaryFile temp (".txt");
    ASSERT_TRUE (temp.getFile().replaceWithText ("12 \"x\" 0x2", false, false, "\n"));

    NumbersAndWords scanner;
    lube::FileTextSource file (temp.getFile());
    EXPECT_EQ (scanAll (scanner, file), (std::vector<Token> { { integer, "12" }, { quoted, "\"x\"" }, { hexInteger, "0x2" }, { -1, "" } }));

    // A missing file and a folder both behave like an empty text, so the scan gives the end token
    // at once and reports no error.
    lube::FileTextSource missing (juce::File ("/nonexistent-folder/file.txt"));
    EXPECT_EQ (scanAll (scanner, missing), (std::vector<Token> { { -1, "" } }));

    lube::FileTextSource folder (juce::File::getSpecialLocation (juce::File::tempDirectory));
    EXPECT_EQ (scanAll (scanner, folder), (std::vector<Token> { { -1, "" } }));
}

TEST (MemoryTextSource, CopiesTheBlock)
{
    juce::MemoryBlock block ("abc 7", 5);
    lube::MemoryTextSource source (block);
    // Overwritten before the first scan: a source that only referred to the block would now
    // deliver five exclamation marks, which match nothing.
    block.fillWith ('!');

    NumbersAndWords scanner;
    EXPECT_EQ (scanAll (scanner, source), (std::vector<Token> { { identifier, "abc" }, { integer, "7" }, { -1, "" } }));
}

TEST (Scanner, TokenTextLeavesOutNul)
{
    // The size is taken from the array because a string length would stop at the inner NUL.
    // Subtracting 1 drops the terminating NUL and leaves seven bytes.
    const char bytes[] = "\"a\0b\" 1";
    lube::MemoryTextSource source (bytes, sizeof (bytes) - 1);

    NumbersAndWords scanner;
    // The NUL is matched as part of the quoted text, so the token does not break there, but it is
    // missing from the string that is returned.
    EXPECT_EQ (scanAll (scanner, source), (std::vector<Token> { { quoted, "\"ab\"" }, { integer, "1" }, { -1, "" } }));
}

} // namespace scanner_test
