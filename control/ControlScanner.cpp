/*
 * Sets up the token rules once for a single shared scanner and offers the small read operations
 * that control text parsers are built from. parseWhole takes the scan lock, opens a token stream
 * over the text, runs the caller's parser on it and then requires the end of the text. A parser
 * moves through the stream with expectToken, readToken and expectKeyword, which look ahead first
 * and consume only on a match. toSaturatedNumber then turns the text of an integer token into a
 * number.
 */
#include "control/ControlScanner.h"

#include <mutex>

namespace control
{

namespace control_scanner
{
    struct Keyword
    {
        int kind;
        const char* text;
    };

    // The constructor registers these texts and keywordName looks them up, so an entry added here
    // is both scanned and named.
    constexpr Keyword keywords[] = {
        { keywordNil, "nil" }, { keywordApp, "app" }, { keywordCat, "cat" }, { keywordCmd, "cmd" },
        { keywordMod, "mod" }, { keywordReg, "reg" }, { keywordFam, "fam" }, { keywordDev, "dev" },
        { keywordGrp, "grp" }, { keywordCtl, "ctl" }, { keywordTrue, "true" }, { keywordFalse, "false" },
        { keywordTh, "th" }
    };

    constexpr juce::int64 saturation = (juce::int64) 1 << 62;

    // A scan advances the scanner's automaton, so scans on different threads take turns.
    std::recursive_mutex& scanLock()
    {
        // Recursive, so that a parser which itself calls parseWhole on the same thread does not
        // deadlock.
        static std::recursive_mutex lock;
        return lock;
    }
} // namespace control_scanner

ControlScanner::ControlScanner()
    : lube::Scanner (endOfText, noMatch)
{
    setSeparators (" \t\n");

    const std::pair<int, juce::juce_wchar> symbols[] = {
        { dot, '.' }, { at, '@' }, { star, '*' }, { tilde, '~' }, { quote, '"' }, { openParen, '(' },
        { closeParen, ')' }, { openBracket, '[' }, { closeBracket, ']' }, { openBrace, '{' }, { closeBrace, '}' }
    };

    for (auto& [kind, character] : symbols)
        addSymbol (kind, character);

    // The value kinds expect their opening pair as one token: ".[" must arrive as dotBracket, not
    // as dot and openBracket.
    addLiteral (dotBrace, ".{");
    addLiteral (dotBracket, ".[");
    addLiteral (dotEquals, ".=");
    addLiteral (equalsEquals, "==");

    for (auto& keyword : control_scanner::keywords)
        addLiteral (keyword.kind, keyword.text);

    addIntegerClass (decimalInteger);
    addHexIntegerClass (hexInteger);
    addRealClass (realNumber);
    addIdentifierClass (identifier);
}

ControlScanner& ControlScanner::getInstance()
{
    // Function-local statics are built once even when several threads ask at the same time.
    static ControlScanner scanner;
    return scanner;
}

core::Ref<lube::TokenStreamInternals> ControlScanner::tokenize (lube::TextSource& source)
{
    return core::Ref<lube::TokenStreamInternals> (new lube::TokenStreamInternals (source, getInstance()));
}

bool ControlScanner::parseWhole (const juce::String& text, const std::function<bool (lube::TokenStreamInternals&)>& parser)
{
    const std::scoped_lock lock (control_scanner::scanLock());

    // Declared before the stream, so it is destroyed after the local reference to the stream that
    // reads it.
    lube::StringTextSource source (text, 0, -1);
    auto tokens = tokenize (source);
    return parser (*tokens) && peek (*tokens) == endOfText;
}

int ControlScanner::peek (lube::TokenStreamInternals& tokens, int n)
{
    return tokens.peekToken (n);
}

bool ControlScanner::expectToken (lube::TokenStreamInternals& tokens, int kind)
{
    juce::String ignored;
    return readToken (tokens, kind, ignored);
}

bool ControlScanner::readToken (lube::TokenStreamInternals& tokens, int kind, juce::String& text)
{
    if (tokens.peekToken (1) != kind)
        return false;

    tokens.nextToken (text);
    return true;
}

bool ControlScanner::expectKeyword (lube::TokenStreamInternals& tokens, int keywordKind)
{
    // Both tokens are checked before either is consumed, so "@" followed by a different keyword
    // stays in the stream.
    if (tokens.peekToken (1) != at || tokens.peekToken (2) != keywordKind)
        return false;

    juce::String ignored;
    tokens.nextToken (ignored);
    tokens.nextToken (ignored);
    return true;
}

juce::String ControlScanner::keywordText (int keywordKind)
{
    return keywordName (keywordKind);
}

const char* ControlScanner::keywordName (int keywordKind) noexcept
{
    for (auto& keyword : control_scanner::keywords)
        if (keyword.kind == keywordKind)
            return keyword.text;

    return "";
}

// For "0x1f" the prefix selects base 16, and the steps give 1, then 1 * 16 + 15 = 31.
juce::int64 ControlScanner::toSaturatedNumber (const juce::String& tokenText)
{
    auto digits = tokenText;
    const auto negative = digits.startsWithChar ('-');

    if (negative)
        digits = digits.substring (1);

    const auto hex = digits.startsWith ("0x");
    const juce::int64 base = hex ? 16 : 10;

    if (hex)
        digits = digits.substring (2);

    juce::int64 number = 0;

    for (auto c : digits)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (c);

        // The lookup also accepts a to f, so in base 10 the second test ends the number at a
        // letter.
        if (digit < 0 || digit >= base)
            break;

        // Checked before the step, so that the arithmetic itself can never overflow.
        if (number > (control_scanner::saturation - digit) / base)
        {
            number = control_scanner::saturation;
            break;
        }

        number = number * base + digit;
    }

    return negative ? -number : number;
}

} // namespace control
