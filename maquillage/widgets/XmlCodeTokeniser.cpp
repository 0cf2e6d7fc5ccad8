#include "maquillage/widgets/XmlCodeTokeniser.h"

namespace maquillage
{

namespace XmlCodeTokeniserRules
{

using Iterator = juce::CodeDocument::Iterator;

bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

bool isOctalDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '7';
}

bool isHexDigit (juce::juce_wchar c)
{
    return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isLetterOrDigit (juce::juce_wchar c)
{
    return c != 0 && juce::CharacterFunctions::isLetterOrDigit (c);
}

bool startsIdentifier (juce::juce_wchar c)
{
    return (c != 0 && juce::CharacterFunctions::isLetter (c)) || c == '_' || c == '@';
}

bool continuesIdentifier (juce::juce_wchar c)
{
    return isLetterOrDigit (c) || c == '_' || c == '@';
}

/** Takes the characters while they pass; how many were taken. */
template <typename Test>
int skipWhile (Iterator& source, Test passes)
{
    int taken = 0;

    while (passes (source.peekNextChar()))
    {
        source.skip();
        ++taken;
    }

    return taken;
}

bool takeIf (Iterator& source, juce::juce_wchar c)
{
    if (source.peekNextChar() != c)
        return false;

    source.skip();
    return true;
}

bool takeEither (Iterator& source, juce::juce_wchar a, juce::juce_wchar b)
{
    return takeIf (source, a) || takeIf (source, b);
}

/** An optional L or U, then nothing that could continue the literal. */
bool endsWithValidSuffix (Iterator& source)
{
    const auto c = source.peekNextChar();

    if (c == 'L' || c == 'l' || c == 'U' || c == 'u')
        source.skip();

    return ! isLetterOrDigit (source.peekNextChar());
}

bool readFloat (Iterator& source)
{
    auto digits = skipWhile (source, isDigit);
    const bool hasPoint = takeIf (source, '.');

    if (hasPoint)
        digits += skipWhile (source, isDigit);

    if (digits == 0)
        return false;

    bool hasExponent = false;

    if (takeEither (source, 'e', 'E'))
    {
        takeEither (source, '+', '-');

        if (skipWhile (source, isDigit) == 0)
            return false;

        hasExponent = true;
    }

    const bool hasSuffix = takeEither (source, 'f', 'F');
    return hasPoint || hasExponent || hasSuffix;
}

bool readHex (Iterator& source)
{
    return takeIf (source, '0') && takeEither (source, 'x', 'X') && skipWhile (source, isHexDigit) > 0
           && endsWithValidSuffix (source);
}

bool readOctal (Iterator& source)
{
    return takeIf (source, '0') && skipWhile (source, isOctalDigit) > 0 && endsWithValidSuffix (source);
}

bool readDecimal (Iterator& source)
{
    return skipWhile (source, isDigit) > 0 && endsWithValidSuffix (source);
}

/** Each kind is tried from the same start; the first that reads a whole literal wins. None
    does: one character is taken as an error. */
int readNumber (Iterator& source)
{
    struct Kind
    {
        bool (*read) (Iterator&);
        int type;
    };

    static constexpr Kind kinds[] = { { readFloat, XmlCodeTokeniser::tokenType_float },
                                      { readHex, XmlCodeTokeniser::tokenType_integer },
                                      { readOctal, XmlCodeTokeniser::tokenType_integer },
                                      { readDecimal, XmlCodeTokeniser::tokenType_integer } };

    for (const auto& kind : kinds)
    {
        auto attempt = source;

        if (kind.read (attempt))
        {
            source = attempt;
            return kind.type;
        }
    }

    source.skip();
    return XmlCodeTokeniser::tokenType_error;
}

int readQuotedString (Iterator& source)
{
    const auto quote = source.nextChar();

    for (;;)
    {
        const auto c = source.nextChar();

        if (c == quote || c == 0)
            break;

        if (c == '\\')
            source.skip();
    }

    return XmlCodeTokeniser::tokenType_string;
}

int readBlockComment (Iterator& source)
{
    auto previous = source.nextChar();

    while (previous != 0)
    {
        const auto c = source.nextChar();

        if (previous == '*' && c == '/')
            break;

        previous = c;
    }

    return XmlCodeTokeniser::tokenType_comment;
}

int readSlash (Iterator& source)
{
    source.skip();

    if (takeIf (source, '='))
        return XmlCodeTokeniser::tokenType_operator;

    if (takeIf (source, '/'))
    {
        source.skipToEndOfLine();
        return XmlCodeTokeniser::tokenType_comment;
    }

    if (takeIf (source, '*'))
        return readBlockComment (source);

    return XmlCodeTokeniser::tokenType_operator;
}

int readMinus (Iterator& source)
{
    source.skip();
    const auto type = readNumber (source);

    if (type != XmlCodeTokeniser::tokenType_error)
        return type;

    takeEither (source, '-', '=');
    return XmlCodeTokeniser::tokenType_operator;
}

/** < > | & ^ : alone, with '=', doubled, or doubled with '='. */
int readComparison (Iterator& source)
{
    const auto c = source.nextChar();

    if (! takeIf (source, '=') && takeIf (source, c))
        takeIf (source, '=');

    return XmlCodeTokeniser::tokenType_operator;
}

int readIdentifier (Iterator& source)
{
    // Only the first characters matter: no reserved word is longer than 16.
    constexpr int kept = 20;
    juce::juce_wchar start[kept + 1] = {};
    int length = 0;

    while (continuesIdentifier (source.peekNextChar()))
    {
        const auto c = source.nextChar();

        if (length < kept)
            start[length] = c;

        ++length;
    }

    if (length < 2 || length > 16)
        return XmlCodeTokeniser::tokenType_identifier;

    const auto word = juce::String (juce::CharPointer_UTF32 (start));
    return XmlCodeTokeniser::isReservedWord (word) ? XmlCodeTokeniser::tokenType_keyword
                                                    : XmlCodeTokeniser::tokenType_identifier;
}

int readSymbol (Iterator& source, juce::juce_wchar c)
{
    switch (c)
    {
        case ',': case ';': case ':':
            source.skip();
            return XmlCodeTokeniser::tokenType_punctuation;

        case '(': case ')': case '{': case '}': case '[': case ']':
            source.skip();
            return XmlCodeTokeniser::tokenType_bracket;

        case '"': case '\'':
            return readQuotedString (source);

        case '+':
            source.skip();
            takeEither (source, '+', '=');
            return XmlCodeTokeniser::tokenType_operator;

        case '-':
            return readMinus (source);

        case '*': case '%': case '=': case '!':
            source.skip();
            takeIf (source, '=');
            return XmlCodeTokeniser::tokenType_operator;

        case '/':
            return readSlash (source);

        case '?': case '~':
            source.skip();
            return XmlCodeTokeniser::tokenType_operator;

        case '<': case '>': case '|': case '&': case '^':
            return readComparison (source);

        case '#':
            source.skipToEndOfLine();
            return XmlCodeTokeniser::tokenType_preprocessor;

        default:
            break;
    }

    if (startsIdentifier (c))
        return readIdentifier (source);

    source.skip();
    return XmlCodeTokeniser::tokenType_error;
}

} // namespace XmlCodeTokeniserRules

int XmlCodeTokeniser::readNextToken (juce::CodeDocument::Iterator& source)
{
    using namespace XmlCodeTokeniserRules;

    source.skipWhitespace();
    const auto c = source.peekNextChar();

    if (c == 0)
    {
        source.skip();
        return tokenType_error;
    }

    if (isDigit (c))
        return readNumber (source);

    if (c == '.')
    {
        const auto type = readNumber (source);
        return type == tokenType_error ? tokenType_punctuation : type;
    }

    return readSymbol (source, c);
}

juce::CodeEditorComponent::ColourScheme XmlCodeTokeniser::getDefaultColourScheme()
{
    struct Entry
    {
        const char* name;
        juce::uint32 colour;
    };

    static constexpr Entry entries[] = { { "Error", 0xffcc0000 },         { "Comment", 0xff00aa00 },
                                         { "Keyword", 0xff0000cc },       { "Identifier", 0xff000000 },
                                         { "Integer literal", 0xff880000 }, { "Float literal", 0xff885500 },
                                         { "String", 0xff990099 },        { "Operator", 0xff225500 },
                                         { "Bracket", 0xff000055 },       { "Punctuation", 0xff004400 },
                                         { "Preprocessor Text", 0xff660000 } };

    juce::CodeEditorComponent::ColourScheme scheme;

    for (const auto& entry : entries)
        scheme.set (entry.name, juce::Colour (entry.colour));

    return scheme;
}

bool XmlCodeTokeniser::isReservedWord (const juce::String& word)
{
    static const juce::StringArray byLength[] = {
        { "if", "do", "or", "id" },
        { "for", "int", "new", "try", "xor", "and", "asm", "not" },
        { "bool", "void", "this", "true", "long", "else", "char", "enum", "case", "goto", "auto" },
        { "while", "bitor", "break", "catch", "class", "compl", "const", "false", "float", "short", "throw", "union",
          "using", "or_eq" },
        { "return", "struct", "and_eq", "bitand", "delete", "double", "extern", "friend", "inline", "not_eq",
          "public", "sizeof", "static", "signed", "switch", "typeid", "wchar_t", "xor_eq" },
        { "const_cast", "continue", "default", "explicit", "mutable", "namespace", "operator", "private",
          "protected", "register", "reinterpret_cast", "static_cast", "template", "typedef", "typename", "unsigned",
          "virtual", "volatile", "@implementation", "@interface", "@end", "@synthesize", "@dynamic", "@public",
          "@private", "@property", "@protected", "@class" }
    };

    const auto length = word.length();

    if (length < 2 || length > 16)
        return false;

    return byLength[juce::jmin (length, 7) - 2].contains (word);
}

} // namespace maquillage
