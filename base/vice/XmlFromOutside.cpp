#include "base/vice/XmlFromOutside.h"

#include <cstring>

namespace vice
{

namespace xml_from_outside
{

using Cursor = juce::String::CharPointerType;

bool startsWith (Cursor p, const char* prefix)
{
    return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (prefix), (int) std::strlen (prefix)) == 0;
}

/** Moves past the next terminator; false when there is none. */
bool skipPast (Cursor& p, const char* terminator)
{
    const auto at = p.indexOf (juce::CharPointer_ASCII (terminator));

    if (at < 0)
        return false;

    p += at + (int) std::strlen (terminator);
    return true;
}

/** The characters the toolkit's parser takes into element and attribute names. */
bool isNameCharacter (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

/** A code point text can hold. Wider than XML's characters: the toolkit itself writes control
    characters of stored text as references ("&#1;"), and those files must read back. */
bool isTextCharacter (juce::uint32 c)
{
    return c >= 1 && c <= 0x10ffff && ! (c >= 0xd800 && c <= 0xdfff);
}

/** After "&#": the digits and ';' of a reference to a character (the toolkit would append any
    number it reads, even one that is no character). */
bool readCharacterReference (Cursor& p)
{
    const bool hex = *p == 'x' || *p == 'X';
    p += hex ? 1 : 0;
    juce::uint32 value = 0;
    int digits = 0;

    for (; *p != ';'; ++p)
    {
        const auto c = *p;
        const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (c) : (c >= '0' && c <= '9' ? (int) (c - '0') : -1);

        if (digit < 0 || ++digits > 8)
            return false;

        value = value * (hex ? 16u : 10u) + (juce::uint32) digit;
    }

    ++p;
    return digits > 0 && isTextCharacter (value);
}

/** At '&': moves past the reference as the toolkit's parser does. A name runs to the next ';',
    wherever that is, markup included (which the depth count then passes over as the toolkit does);
    one that starts with '<' is refused, as the toolkit would parse it as elements. */
juce::String readReference (Cursor& p)
{
    ++p;

    if (*p == '#')
    {
        ++p;
        return readCharacterReference (p) ? juce::String() : "a character reference to no character";
    }

    if (*p == '<')
        return "markup inside a reference";

    const auto end = p.indexOf ((juce::juce_wchar) ';');

    if (end < 0)
        return "an '&' that starts no reference";

    p += end + 1;
    return {};
}

void skipSpace (Cursor& p)
{
    p.incrementToEndOfWhitespace();
}

/** After an attribute's '=': the quoted value. */
juce::String readQuotedValue (Cursor& p)
{
    const auto quote = *p;

    if (quote != '"' && quote != '\'')
        return "an attribute value without quotes";

    for (++p; *p != quote;)
    {
        if (*p == 0)
            return "an attribute value left open";

        if (*p == '&')
        {
            if (const auto refusal = readReference (p); refusal.isNotEmpty())
                return refusal;
        }
        else
        {
            ++p;
        }
    }

    ++p;
    return {};
}

/** After '<' of a start tag: its name and attributes, up to ">" (opens) or "/>". */
juce::String readStartTag (Cursor& p, bool& opens)
{
    skipSpace (p);

    if (! isNameCharacter (*p))
        return "a tag without a name";

    while (isNameCharacter (*p))
        ++p;

    for (;;)
    {
        skipSpace (p);

        if (startsWith (p, "/>") || *p == '>')
        {
            opens = *p == '>';
            p += opens ? 1 : 2;
            return {};
        }

        if (! isNameCharacter (*p))
            return *p == 0 ? "a tag left open" : "a character that belongs in no tag";

        while (isNameCharacter (*p))
            ++p;

        skipSpace (p);

        if (*p != '=')
            return "an attribute without a value";

        ++p;
        skipSpace (p);

        if (const auto refusal = readQuotedValue (p); refusal.isNotEmpty())
            return refusal;
    }
}

/** At '<': one piece of markup. depth counts the elements open. */
juce::String readMarkup (Cursor& p, bool atStart, int& depth, int maxDepth)
{
    if (startsWith (p, "<!--"))
        return skipPast (p, "-->") ? juce::String() : "a comment left open";

    if (startsWith (p, "<![CDATA["))
        return skipPast (p, "]]>") ? juce::String() : "a CDATA section left open";

    if (startsWith (p, "<!"))
        return "a document type or entity declaration";

    if (startsWith (p, "<?"))
        return atStart && startsWith (p, "<?xml") && skipPast (p, "?>") ? juce::String() : "a processing instruction";

    if (startsWith (p, "</"))
    {
        depth = juce::jmax (0, depth - 1);
        return skipPast (p, ">") ? juce::String() : "an end tag left open";
    }

    ++p;
    bool opens = false;

    if (const auto refusal = readStartTag (p, opens); refusal.isNotEmpty())
        return refusal;

    if (opens && ++depth > maxDepth)
        return "elements nested deeper than " + juce::String (maxDepth);

    return {};
}

} // namespace xml_from_outside

juce::String findOutsideXmlRefusal (const juce::String& text, const OutsideXmlBounds& bounds)
{
    using namespace xml_from_outside;

    if (text.getNumBytesAsUTF8() > bounds.maxBytes)
        return "a text longer than " + juce::String ((juce::int64) bounds.maxBytes) + " bytes";

    auto p = text.getCharPointer();
    skipSpace (p);
    const auto start = p;
    int depth = 0;

    while (! p.isEmpty())
    {
        juce::String refusal;

        if (*p == '<')
            refusal = readMarkup (p, p == start, depth, bounds.maxDepth);
        else if (*p == '&')
            refusal = readReference (p);
        else
            ++p;

        if (refusal.isNotEmpty())
            return refusal;
    }

    return {};
}

std::unique_ptr<juce::XmlElement> parseXmlFromOutside (const juce::String& text, juce::String& error,
                                                       const OutsideXmlBounds& bounds)
{
    error = findOutsideXmlRefusal (text, bounds);

    if (error.isNotEmpty())
        return {};

    juce::XmlDocument document (text);
    auto parsed = document.getDocumentElement();

    if (parsed == nullptr)
        error = document.getLastParseError().isNotEmpty() ? document.getLastParseError() : juce::String ("empty document");

    return parsed;
}

std::unique_ptr<juce::XmlElement> parseXmlFromOutside (const juce::String& text)
{
    juce::String error;
    return parseXmlFromOutside (text, error);
}

} // namespace vice
