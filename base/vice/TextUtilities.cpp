/*
 * Turns bytes into juce::String and then splits, cleans, quotes, pads or tests text. Bytes go one
 * of two ways: stringFromUtf8 decodes leniently through sequenceLength and decodeSequence, while
 * textFromOutside with refuse first asks isStrictlyValidUtf8 and then lets JUCE copy. The line
 * readers chain stringFromUtf8 into splitLines, which shares its tokenising and blank removal with
 * splitText. The two UTF-8 checks are separate code and must accept the same sequences, or refuse
 * and replace would disagree on what is malformed.
 */
#include "base/vice/TextUtilities.h"
#include "base/vice/ThreadRandom.h"

#include "base/vice/StringTokenizer.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace vice
{

namespace text_utilities
{

constexpr juce::juce_wchar replacementCharacter = 0xfffd;

/** Length of the sequence a lead byte starts, 0 for a byte that cannot start one. */
inline int sequenceLength (std::uint8_t lead) noexcept
{
    if (lead < 0x80) return 1;
    // C0 and C1 could start only overlong forms, and F5 and above would pass U+10FFFF, so these
    // leads give 0, as continuation bytes do.
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 0;
}

/** Decodes one well-formed sequence at bytes[0..length), or returns -1 (overlong, surrogate,
    beyond U+10FFFF, bad continuation or cut off by the end of the input). */
inline juce::juce_wchar decodeSequence (const std::uint8_t* bytes, std::size_t available, int length) noexcept
{
    if (length == 1)
        return bytes[0];

    // Checked before any continuation byte is read, so a sequence cut off at the end is never read
    // past the input.
    if (length == 0 || available < (std::size_t) length)
        return -1;

    // The mask keeps the lead's payload bits. For E2 82 AC the length is 3 and the mask 0x0f: 2,
    // then 0x82, then 0x20AC.
    std::uint32_t value = bytes[0] & (0x7f >> length);

    for (int i = 1; i < length; ++i)
    {
        if ((bytes[i] & 0xc0) != 0x80)
            return -1;

        value = (value << 6) | (bytes[i] & 0x3f);
    }

    // Indexed by length: the smallest code that needs that many bytes. E0 80 80 decodes to 0,
    // below 0x800, and is rejected as overlong.
    static constexpr std::uint32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };

    if (value < smallest[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return -1;

    return (juce::juce_wchar) value;
}

inline void removeBlankStrings (juce::StringArray& strings)
{
    // Runs backwards so that a removal does not shift entries still to be visited.
    for (int i = strings.size(); --i >= 0;)
        if (strings[i].trim().isEmpty())
            strings.remove (i);
}

inline void appendTokens (const juce::String& text, juce::StringArray& tokens, const juce::String& separators)
{
    const StringTokenizer tokenizer (text, separators);

    // At least one token is added, even for an empty text, because the tokenizer then yields one
    // empty token.
    for (auto it = tokenizer.begin(); ! it.isDone();)
        tokens.add (it.next());
}

inline juce::String zeroPaddedDigits (std::int64_t value, int width)
{
    const juce::String digits (value);

    if (value < 0)
        return digits;

    // For value 7 and width 3 there are 2 zeros, giving 007. A number already as wide as width
    // clamps to 0 zeros and is never shortened.
    const int zeros = juce::jlimit (0, 16, width - digits.length());
    return juce::String ("0000000000000000").substring (16 - zeros) + digits;
}

} // namespace text_utilities

bool hasUtf8ByteOrderMark (const char* bytes, std::size_t size) noexcept
{
    // The size test comes first so that short input is not read. The casts matter where char is
    // signed: a raw 0xef byte would compare as negative.
    return size >= 3 && (std::uint8_t) bytes[0] == 0xef && (std::uint8_t) bytes[1] == 0xbb
        && (std::uint8_t) bytes[2] == 0xbf;
}

bool skipUtf8ByteOrderMark (const char*& bytes, std::size_t& size) noexcept
{
    if (! hasUtf8ByteOrderMark (bytes, size))
        return false;

    bytes += 3;
    size -= 3;
    return true;
}

juce::String stringFromUtf8 (const char* bytes, std::size_t size)
{
    if (bytes == nullptr)
        return {};

    // Moves only the local copies of bytes and size; the caller's are unaffected.
    skipUtf8ByteOrderMark (bytes, size);

    const auto* in = reinterpret_cast<const std::uint8_t*> (bytes);
    std::vector<juce::juce_wchar> decoded;
    decoded.reserve (size + 1);

    for (std::size_t i = 0; i < size && in[i] != 0;)
    {
        const int length = text_utilities::sequenceLength (in[i]);
        const auto c = text_utilities::decodeSequence (in + i, size - i, length);

        // A malformed sequence costs its lead byte only, so decoding resynchronises at the next byte.
        decoded.push_back (c < 0 ? text_utilities::replacementCharacter : c);
        // E2 82 41 gives two replacement characters and then A: E2 fails on its third byte, 82
        // cannot start a sequence, and 41 decodes normally.
        i += c < 0 ? 1 : (std::size_t) length;
    }

    // The UTF-32 pointer carries no length, so the string constructor relies on this terminator;
    // the reserve above counts it.
    decoded.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (decoded.data()));
}

std::optional<juce::String> textFromOutside (const char* bytes, std::size_t size, InvalidUtf8 whenInvalid)
{
    if (bytes == nullptr || size == 0)
        return juce::String();

    if (whenInvalid == InvalidUtf8::replace)
        return stringFromUtf8 (bytes, size);

    // The size must fit the int that fromUTF8 takes. A zero byte is valid UTF-8 and passes the
    // strict check, hence the separate search for one.
    if (size > (std::size_t) std::numeric_limits<int>::max() || ! isStrictlyValidUtf8 (bytes, size)
        || std::memchr (bytes, 0, size) != nullptr)
        return std::nullopt;

    // Strictly valid bytes decode to exactly these bytes, so JUCE's copy is safe here.
    return juce::String::fromUTF8 (bytes, (int) size);
}

std::optional<juce::String> textFromOutside (const char* zeroTerminated, InvalidUtf8 whenInvalid)
{
    // strlen must not see a null pointer; size 0 leads to the empty text.
    return textFromOutside (zeroTerminated, zeroTerminated != nullptr ? std::strlen (zeroTerminated) : 0, whenInvalid);
}

juce::String readStreamText (juce::InputStream& stream)
{
    juce::MemoryBlock block;
    stream.readIntoMemoryBlock (block);
    return stringFromUtf8 (static_cast<const char*> (block.getData()), block.getSize());
}

void readLinesFromUtf8 (const char* bytes, std::size_t size, juce::StringArray& lines)
{
    splitLines (stringFromUtf8 (bytes, size), lines, true, false);
}

void readLines (juce::InputStream& stream, juce::StringArray& lines)
{
    splitLines (readStreamText (stream), lines, true, false);
}

void splitLines (const juce::String& text, juce::StringArray& lines, bool trimLines, bool keepEmptyLines)
{
    // A CR LF pair is two separators, so it leaves an empty string between the lines, which stays
    // when keepEmptyLines is set.
    text_utilities::appendTokens (text, lines, "\n\r");

    if (trimLines)
        lines.trim();

    if (! keepEmptyLines)
        text_utilities::removeBlankStrings (lines);
}

void splitText (const juce::String& text, juce::StringArray& tokens, const juce::String& separators, bool keepEmpty)
{
    text_utilities::appendTokens (text, tokens, separators);

    if (! keepEmpty)
        text_utilities::removeBlankStrings (tokens);
}

juce::String collapseWhitespace (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());
    bool inRun = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const bool white = juce::CharacterFunctions::isWhitespace (c);

        // The first white character of a run writes the space and the rest are dropped, so a space
        // and a tab between a and b become one space.
        if (! (white && inRun))
            result << juce::String::charToString (white ? (juce::juce_wchar) ' ' : c);

        inRun = white;
    }

    return result;
}

juce::String removeLineBreaks (const juce::String& text)
{
    return text.replaceCharacters ("\r\n", "  ");
}

juce::String trimTrailingCharacters (const juce::String& text, const juce::String& characters)
{
    return text.trimCharactersAtEnd (characters);
}

juce::String quoteText (const juce::String& text, juce::juce_wchar quoteChar, juce::juce_wchar escapeChar)
{
    const auto quote = juce::String::charToString (quoteChar);
    const auto escape = juce::String::charToString (escapeChar);

    // Existing escapes are doubled before the quotes are escaped; in the other order the escapes
    // added for the quotes would be doubled as well. With quote ' and escape \, a'b becomes
    // 'a\'b'.
    return quote + text.replace (escape, escape + escape).replace (quote, escape + quote) + quote;
}

juce::String unquoteText (const juce::String& text, juce::juce_wchar quoteChar, juce::juce_wchar escapeChar)
{
    // One pass, so an escape produced by resolving one pair never pairs with the next character.
    const auto inner = text.substring (1, text.length() - 1);
    juce::String result;
    result.preallocateBytes (inner.getNumBytesAsUTF8());

    for (auto p = inner.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();

        // An escape before any other character stays as it is. At the end of the text *p reads the
        // terminator, so a trailing escape is normally kept too.
        if (c == escapeChar && (*p == quoteChar || *p == escapeChar))
            c = p.getAndAdvance();

        result << juce::String::charToString (c);
    }

    return result;
}

juce::String zeroPadded (int value, int width)
{
    return text_utilities::zeroPaddedDigits (value, width);
}

juce::String zeroPadded (double value, int width)
{
    // 2^63 is exact as a double; anything at or beyond it has no 64-bit integer to truncate to.
    constexpr double limit = 9223372036854775808.0;

    // Converting an out-of-range double to an integer is undefined, so this test must precede the
    // cast. Exactly -2^63 still fits and is let through.
    if (! std::isfinite (value) || value >= limit || value < -limit)
        return {};

    // The sign is judged after truncation: -0.5 with width 3 becomes 0 and is padded to 000.
    return text_utilities::zeroPaddedDigits ((std::int64_t) value, width);
}

juce::String randomLowercaseString()
{
    auto& random = vice::threadRandom();
    const int length = 10 + random.nextInt (20);
    juce::String result;

    for (int i = 0; i < length; ++i)
        result << juce::String::charToString ((juce::juce_wchar) ('a' + random.nextInt (25)));

    return result;
}

namespace text_utilities
{

inline bool isIdentifierWith (const juce::String& text, bool dashes)
{
    auto p = text.getCharPointer();

    // The test also consumes the first character, so the loop starts at the second.
    if (p.isEmpty() || ! juce::CharacterFunctions::isLetter (p.getAndAdvance()))
        return false;

    while (! p.isEmpty())
    {
        const auto c = p.getAndAdvance();

        if (! (juce::CharacterFunctions::isLetterOrDigit (c) || (dashes && (c == '_' || c == '-'))))
            return false;
    }

    return true;
}

} // namespace text_utilities

bool isIdentifier (const juce::String& text)
{
    return text_utilities::isIdentifierWith (text, false);
}

bool isIdentifierWithDashes (const juce::String& text)
{
    return text_utilities::isIdentifierWith (text, true);
}

bool isStrictlyValidUtf8 (const void* bytes, std::size_t size) noexcept
{
    const auto* p = static_cast<const unsigned char*> (bytes);

    for (std::size_t i = 0; i < size;)
    {
        const auto lead = p[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // Counts the continuation bytes the lead announces; 0 means a stray continuation byte or a
        // lead of F8 and above.
        const int extra = (lead & 0xe0) == 0xc0 ? 1 : (lead & 0xf0) == 0xe0 ? 2 : (lead & 0xf8) == 0xf0 ? 3 : 0;
        const std::uint32_t smallest[] = { 0, 0x80, 0x800, 0x10000 };

        // The sequence needs extra + 1 bytes, so exactly extra bytes left is already too few.
        if (extra == 0 || size - i <= (std::size_t) extra)
            return false;

        // For C3 A9 extra is 1 and the mask 0x1f: 3, then 0xE9.
        std::uint32_t code = lead & (0x3fu >> extra);

        for (int k = 1; k <= extra; ++k)
        {
            if ((p[i + (std::size_t) k] & 0xc0) != 0x80)
                return false;

            code = (code << 6) | (p[i + (std::size_t) k] & 0x3fu);
        }

        // The leads C0, C1 and F5 to F7 get this far and are refused by value: C0 80 gives 0,
        // below 0x80.
        if (code < smallest[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;

        i += (std::size_t) extra + 1;
    }

    return true;
}

} // namespace vice
