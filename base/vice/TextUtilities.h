#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

/** Free text functions of the toolkit: UTF-8 decoding, line and token splitting, white-space
    clean-up, quoting, padding and character-class tests. All are safe to call from any thread. */
namespace vice
{

// Text from outside ---------------------------------------------------------------------------

/** What textFromOutside does with bytes that are not strictly valid UTF-8. */
enum class InvalidUtf8
{
    refuse, ///< no text comes back: for names that become paths, keys or identifiers
    replace ///< each malformed sequence becomes U+FFFD: for texts that are only shown or parsed
};

/** The one way for bytes from outside the program to become a juce::String: file, entry, device
    and process names, URLs once their escapes are decoded, network and file contents, and every
    later source alike (OSC, MIDI SysEx names, pack JSON, database texts).

    JUCE's own conversions (String::fromUTF8, CharPointer_UTF8, URL::removeEscapeChars,
    MemoryBlock::toString, its directory listings) size a string by its decoded characters but copy
    the raw bytes, so an overlong form such as C0 80 overflows the heap: never hand them outside
    bytes.

    With refuse, the text comes back only when the bytes are strictly valid UTF-8 (see
    isStrictlyValidUtf8) and hold no zero byte, which would silently cut the text short. With
    replace, the text always comes back, decoded as stringFromUtf8 does. Null bytes give the empty
    text. Any thread. */
std::optional<juce::String> textFromOutside (const char* bytes, std::size_t size, InvalidUtf8 whenInvalid);

/** textFromOutside for a zero-terminated C string (a library's message, a name from the system);
    a null pointer gives the empty text. Any thread. */
std::optional<juce::String> textFromOutside (const char* zeroTerminated, InvalidUtf8 whenInvalid);

// Decoding and reading ------------------------------------------------------------------------

/** True when size is at least 3 and the bytes begin with EF BB BF. */
bool hasUtf8ByteOrderMark (const char* bytes, std::size_t size) noexcept;

/** Steps over a byte-order mark when there is one; returns whether it did. */
bool skipUtf8ByteOrderMark (const char*& bytes, std::size_t& size) noexcept;

/** Decodes UTF-8 after an optional byte-order mark. Malformed sequences become U+FFFD each and
    decoding stops at a zero byte, so any byte string can be passed in. */
juce::String stringFromUtf8 (const char* bytes, std::size_t size);

/** True when the bytes are well-formed UTF-8: no overlong forms, surrogates, codes above
    U+10FFFF or cut sequences. JUCE's own check lets overlong forms through, and JUCE strings
    built from them can lose their terminator. */
bool isStrictlyValidUtf8 (const void* bytes, std::size_t size) noexcept;

/** Reads the stream to its end and decodes it as stringFromUtf8 does. */
juce::String readStreamText (juce::InputStream& stream);

/** stringFromUtf8, then splitLines with trimming and without empty lines. */
void readLinesFromUtf8 (const char* bytes, std::size_t size, juce::StringArray& lines);

/** readStreamText, then splitLines with trimming and without empty lines. */
void readLines (juce::InputStream& stream, juce::StringArray& lines);

// Splitting -----------------------------------------------------------------------------------

/** Appends the lines of text (cut at every line feed and carriage return) to lines. Trimming and
    the removal of empty or blank strings then apply to the whole array, earlier entries included. */
void splitLines (const juce::String& text, juce::StringArray& lines, bool trimLines, bool keepEmptyLines);

/** As splitLines with the given separator characters and without trimming. */
void splitText (const juce::String& text, juce::StringArray& tokens, const juce::String& separators, bool keepEmpty);

// Clean-up ------------------------------------------------------------------------------------

/** Every run of white space becomes one space; the ends are not trimmed. */
juce::String collapseWhitespace (const juce::String& text);

/** Every line feed and every carriage return becomes one space. */
juce::String removeLineBreaks (const juce::String& text);

/** Removes the trailing run of characters that occur in characters. */
juce::String trimTrailingCharacters (const juce::String& text, const juce::String& characters);

// Quoting -------------------------------------------------------------------------------------

/** Encloses text in quoteChar, escaping escapeChar and quoteChar with escapeChar. */
juce::String quoteText (const juce::String& text, juce::juce_wchar quoteChar, juce::juce_wchar escapeChar);

/** Drops the first and last characters (whatever they are) and resolves the escapes of quoteText. */
juce::String unquoteText (const juce::String& text, juce::juce_wchar quoteChar, juce::juce_wchar escapeChar);

// Numbers and names ---------------------------------------------------------------------------

/** The decimal value with leading zeros up to width digits (at most 16 zeros). Negative values are
    never padded. */
juce::String zeroPadded (int value, int width);

/** As above for the value truncated toward zero; a value that is not finite or lies beyond the
    64-bit integer range gives the empty text. */
juce::String zeroPadded (double value, int width);

/** 10 to 29 random characters from 'a' to 'y'. */
juce::String randomLowercaseString();

/** Not empty, a letter first, letters or digits after it. */
bool isIdentifier (const juce::String& text);

/** As isIdentifier, with '_' and '-' also allowed after the first character. */
bool isIdentifierWithDashes (const juce::String& text);

} // namespace vice
