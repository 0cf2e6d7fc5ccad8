#pragma once

#include "lube/text/Automaton.h"
#include "lube/text/TextSource.h"

namespace lube
{

/** A lexer: splits the characters of a text source into numbered tokens after a table of token
    classes. Lexers are subclasses that fill the table in their constructor; the automaton
    compiles it at the first scan. Ties: on equal length main classes beat low-priority ones
    (marked "Low" below) and earlier additions beat later ones.
    Any thread, one scan at a time: scanning changes the lexer's automaton. */
class Scanner
{
public:
    /** An empty table that yields endToken at the end of the input and noMatchToken for text
        that forms no token. */
    Scanner (int endToken, int noMatchToken);
    virtual ~Scanner();

    Scanner (const Scanner&) = delete;
    Scanner& operator= (const Scanner&) = delete;

    /** Checks the table against samples of its own; true in this class. */
    virtual bool selfTest();

    /** Returns the number of the source's next token and sets text to its characters (leaving
        out NUL, which a juce::String cannot hold). */
    int scan (TextSource& source, juce::String& text);

    int getEndToken() const noexcept     { return automaton.getEndToken(); }
    int getNoMatchToken() const noexcept { return automaton.getNoMatchToken(); }

    /** Any run of these characters is skipped between tokens. Added to the main list at this point. */
    void setSeparators (const juce::String& chars);

    /** The single character c. */
    void addSymbol (int token, juce::juce_wchar c);
    /** Exactly text: a single character by its code, a longer text by its UTF-8 bytes, so that
        longer literals must be ASCII to match. An empty text adds nothing. */
    void addLiteral (int token, const juce::String& text);
    /** Any one of the words, each by its UTF-8 bytes; empty words are left out. */
    void addLiterals (int token, const juce::StringArray& words);
    /** "0", or an optional "-", a digit 1-9 and any digits. */
    void addIntegerClass (int token);
    /** "0", or a digit 1-9 and any digits. */
    void addUnsignedIntegerClass (int token);
    /** An optional "-", "0" or a digit 1-9 and any digits, ".", then any digits (none too). */
    void addRealClass (int token);
    /** "0x" and any number of hex digits: "0x" alone is one. */
    void addHexIntegerClass (int token);
    /** "0x" and exactly two hex digits. */
    void addHexByteClass (int token);
    /** Low: a letter a-z or A-Z and any letters and digits. */
    void addIdentifierClass (int token);
    /** Low: quote, any items, quote; an item is a code 0-255 other than quote and escape, or
        escape followed by quote or by escape. The text keeps the quotes and escapes as written. */
    void addQuotedStringClass (int token, juce::juce_wchar quote, juce::juce_wchar escape);

    /** A text and the token numbers that scanning it must yield, for selfTest. */
    class Sample
    {
    public:
        explicit Sample (const juce::String& text);

        /** Appends an expected number; chains. */
        Sample& expect (int token);

        /** True when scanning the text yields exactly the expected numbers in order; text after
            the last expected token is not looked at. */
        bool check (Scanner& scanner) const;

    private:
        juce::String text;
        std::vector<int> expected;
    };

    /** True when every sample holds; stops at the first that does not. */
    static bool checkSamples (Scanner& scanner, const Sample* samples, size_t count);

private:
    void addMain (int token, Automaton::RulePtr rule);

    Automaton automaton;
    std::vector<unsigned int> codes;   // scratch for scan

    JUCE_LEAK_DETECTOR (Scanner)
};

} // namespace lube
