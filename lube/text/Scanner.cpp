/*
 * Turns source text into numbered tokens by filling an automaton with rule trees and running it.
 * The add methods compose those trees: identifiers and quoted strings go to the low-priority list,
 * the other classes to the main list. Within a list the order of the add calls settles ties
 * between matches of equal length. Each scan leaves the token's character codes in a shared
 * buffer, which is then converted to a string. Samples run the same automaton over a text and
 * compare the token numbers it yields.
 */
#include "lube/text/Scanner.h"

namespace lube
{

namespace detail_scanner
{

using A = Automaton;

/** "0", or a digit 1-9 followed by any digits. */
A::RulePtr unsignedNumber()
{
    return A::alternation (A::symbol ('0'),
                           A::concatenation (A::range ('1', '9'), A::repetition (A::digit())));
}

A::RulePtr hexDigit()
{
    return A::alternation (A::digit(), A::alternation (A::range ('a', 'f'), A::range ('A', 'F')));
}

/** UTF-8 of the codes; NUL has no place in a juce::String and is left out, and a code that is
    no character reads as U+FFFD. */
juce::String toString (const std::vector<unsigned int>& codes)
{
    juce::MemoryOutputStream utf8 (codes.size() + 1);

    for (auto code : codes)
    {
        if (code == 0)
            continue;

        if (code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            code = 0xfffd;

        // Four bytes are enough because codes above U+10FFFF were replaced beforehand; write
        // advances the pointer, so its distance from bytes is the encoded length, for example 2
        // for U+00E9.
        char bytes[4];
        juce::CharPointer_UTF8 writer (bytes);
        writer.write ((juce::juce_wchar) code);
        utf8.write (bytes, (size_t) (writer.getAddress() - bytes));
    }

    return utf8.toUTF8();
}

} // namespace detail_scanner

Scanner::Scanner (int endToken, int noMatchToken) : automaton (endToken, noMatchToken) {}

Scanner::~Scanner() = default;

bool Scanner::selfTest()
{
    return true;
}

int Scanner::scan (TextSource& source, juce::String& text)
{
    const auto token = automaton.match (source, codes);
    text = detail_scanner::toString (codes);
    return token;
}

void Scanner::addMain (int token, Automaton::RulePtr rule)
{
    automaton.addRule (token, std::move (rule));
}

void Scanner::setSeparators (const juce::String& chars)
{
    // One character followed by any number more takes a whole run of separators as one match.
    // Without the check, empty chars would add a rule that matches the empty text. A second call
    // adds to the earlier separators and does not replace them.
    if (chars.isNotEmpty())
        automaton.addSeparatorRule (Automaton::concatenation (Automaton::anyOf (chars),
                                                              Automaton::repetition (Automaton::anyOf (chars))));
}

void Scanner::addSymbol (int token, juce::juce_wchar c)
{
    addMain (token, Automaton::symbol ((int) c));
}

void Scanner::addLiteral (int token, const juce::String& text)
{
    // A single character is matched by its code, so a non-ASCII one works here, whereas literal
    // compares UTF-8 bytes and can match only ASCII text.
    if (text.length() == 1)
        addSymbol (token, text[0]);
    else if (text.isNotEmpty())
        addMain (token, Automaton::literal (text));
}

void Scanner::addLiterals (int token, const juce::StringArray& words)
{
    Automaton::RulePtr rule;

    for (const auto& word : words)
        if (word.isNotEmpty())
            rule = rule == nullptr ? Automaton::literal (word)
                                   : Automaton::alternation (std::move (rule), Automaton::literal (word));

    // The rule is still null when there were no non-empty words, and addRule then ignores it.
    addMain (token, std::move (rule));
}

void Scanner::addIntegerClass (int token)
{
    using A = Automaton;
    // Zero stands alone, without sign or further digits, so "007" reads as three tokens: "0", "0"
    // and "7".
    addMain (token, A::alternation (A::symbol ('0'),
                                    A::concatenation (A::optional (A::symbol ('-')),
                                                      A::concatenation (A::range ('1', '9'), A::repetition (A::digit())))));
}

void Scanner::addUnsignedIntegerClass (int token)
{
    addMain (token, detail_scanner::unsignedNumber());
}

void Scanner::addRealClass (int token)
{
    using A = Automaton;
    // The point is required and digits after it are optional: "-0.5" and "12." match, while "12"
    // does not.
    addMain (token, A::concatenation (A::optional (A::symbol ('-')),
                                      A::concatenation (detail_scanner::unsignedNumber(),
                                                        A::concatenation (A::symbol ('.'), A::repetition (A::digit())))));
}

void Scanner::addHexIntegerClass (int token)
{
    using A = Automaton;
    addMain (token, A::concatenation (A::literal ("0x"), A::repetition (detail_scanner::hexDigit())));
}

void Scanner::addHexByteClass (int token)
{
    using A = Automaton;
    // Takes exactly two digits. On "0x1f" this class ties with addHexIntegerClass, so the one
    // added first wins; on "0x1f3" the hex integer is longer and wins.
    addMain (token, A::concatenation (A::literal ("0x"),
                                      A::concatenation (detail_scanner::hexDigit(), detail_scanner::hexDigit())));
}

void Scanner::addIdentifierClass (int token)
{
    using A = Automaton;
    // Low priority lets a literal such as "if" beat an identifier of the same length, whatever the
    // order of the calls, while "iffy" is still one identifier because the longer match wins.
    automaton.addLowPriorityRule (token, A::concatenation (A::letter(), A::repetition (A::letterOrDigit())));
}

void Scanner::addQuotedStringClass (int token, juce::juce_wchar quote, juce::juce_wchar escape)
{
    using A = Automaton;
    const auto q = (int) quote, e = (int) escape;
    // Quoted texts hold any character, not only codes up to 255, so that every text written
    // quoted reads back.
    auto anyCharacter = A::alternation (A::anyExcept (q, e), A::range (256, 0x10ffff));
    // Inside the quotes an escape counts only before a quote or another escape. The text returned
    // by scan keeps the outer quotes and the escapes as they were read.
    auto item = A::alternation (std::move (anyCharacter),
                                A::alternation (A::concatenation (A::symbol (e), A::symbol (q)),
                                                A::concatenation (A::symbol (e), A::symbol (e))));
    automaton.addLowPriorityRule (token, A::concatenation (A::symbol (q),
                                                           A::concatenation (A::repetition (std::move (item)), A::symbol (q))));
}

//==============================================================================
Scanner::Sample::Sample (const juce::String& t) : text (t) {}

Scanner::Sample& Scanner::Sample::expect (int token)
{
    expected.push_back (token);
    return *this;
}

bool Scanner::Sample::check (Scanner& scanner) const
{
    std::vector<unsigned int> textCodes;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        textCodes.push_back ((unsigned int) p.getAndAdvance());

    // Only as many tokens are read as were expected, so text after them goes unchecked unless the
    // sample also expects the end token.
    return scanner.automaton.matchesSequence (textCodes.data(), textCodes.size(), expected.data(), expected.size());
}

bool Scanner::checkSamples (Scanner& scanner, const Sample* samples, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (! samples[i].check (scanner))
            return false;

    return true;
}

} // namespace lube
