#pragma once

#include "base/core/Clonable.h"
#include "lube/text/Source.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace lube
{

class LineWriter;
class PrettyLinePrinter;

/** Recognises tokens in a stream of character codes. Each token is a tree of rules (characters,
    sequences, choices, repetitions, the empty text) tagged with a token number; all trees compile
    into one nondeterministic state graph, run breadth-first over the input.

    The token found is the longest one, backing up at most one character: reading goes on while
    some candidate survives, and when all die on a character, the token accepted just before it
    wins and that one character is given back to the source. On equal length every rule of the
    main list beats every low-priority rule, and within a list the rule added first wins. A first
    character that no rule can begin with makes the rest of the input one no-match token.

    The engine of lube::Scanner, which owns one automaton and fills its rule lists. Any thread, one
    at a time: a match changes the automaton (lazy compilation, marks) and the source. */
class Automaton
{
public:
    /** Token number of text skipped between tokens; never returned by match. */
    static constexpr int separatorToken = std::numeric_limits<int>::min();

    class Graph;

    /** A node of a token's rule tree; owns its children. */
    class Rule : public core::Clonable<Rule>
    {
    public:
        /** Adds this rule's states to the graph and pushes its fragment. */
        virtual void build (Graph& graph) const = 0;

        /** Writes this rule as one or more lines, children indented. */
        virtual void print (PrettyLinePrinter& printer) const = 0;
    };

    using RulePtr = std::unique_ptr<Rule>;

    /** Matches the empty text. */
    class EmptyRule : public Rule
    {
    public:
        Rule* clone() const override;
        void build (Graph&) const override;
        void print (PrettyLinePrinter&) const override;
    };

    /** Matches one character whose code equals the symbol. A negative symbol (a non-ASCII byte
        of a literal's UTF-8 form) never matches a decoded character. */
    class SymbolMatchingRule : public Rule
    {
    public:
        explicit SymbolMatchingRule (int symbol);
        Rule* clone() const override;
        void build (Graph&) const override;
        void print (PrettyLinePrinter&) const override;

        const int symbol;
    };

    /** Matches one character whose code lies in [from, to]; nothing when to < from.
        One state for the whole range keeps the candidate lists short. */
    class SymbolRangeRule : public Rule
    {
    public:
        SymbolRangeRule (int from, int to);
        Rule* clone() const override;
        void build (Graph&) const override;
        void print (PrettyLinePrinter&) const override;

        const int from, to;
    };

    /** Base of one-child rules; the name is only printed. */
    class UnaryRule : public Rule
    {
    public:
        UnaryRule (const char* name, RulePtr child);
        void print (PrettyLinePrinter&) const override;

    protected:
        const char* const name;
        const RulePtr child;
    };

    /** The child zero or more times. */
    class RepetitionRule : public UnaryRule
    {
    public:
        explicit RepetitionRule (RulePtr child);
        Rule* clone() const override;
        void build (Graph&) const override;
    };

    /** Base of two-child rules; the name is only printed. */
    class BinaryRule : public Rule
    {
    public:
        BinaryRule (const char* name, RulePtr left, RulePtr right);
        void print (PrettyLinePrinter&) const override;

    protected:
        const char* const name;
        const RulePtr left, right;
    };

    /** Left or right. */
    class AlternationRule : public BinaryRule
    {
    public:
        AlternationRule (RulePtr left, RulePtr right);
        Rule* clone() const override;
        void build (Graph&) const override;
    };

    /** Left followed by right. */
    class ConcatenationRule : public BinaryRule
    {
    public:
        ConcatenationRule (RulePtr left, RulePtr right);
        Rule* clone() const override;
        void build (Graph&) const override;
    };

    /** A rule tagged with the token number it yields. */
    class TokenRule : public Rule
    {
    public:
        TokenRule (int token, RulePtr rule);
        Rule* clone() const override;
        void build (Graph&) const override;
        void print (PrettyLinePrinter&) const override;

        const int token;

    private:
        const RulePtr rule;
    };

    /** An empty table that yields endToken at the end of the input and noMatchToken for text
        that forms no token. */
    Automaton (int endToken, int noMatchToken);
    ~Automaton();

    Automaton (const Automaton&) = delete;
    Automaton& operator= (const Automaton&) = delete;

    int getEndToken() const noexcept     { return endToken; }
    int getNoMatchToken() const noexcept { return noMatchToken; }

    /** Appends a token class to the main list. A null rule is ignored. */
    void addRule (int token, RulePtr rule);

    /** Appends a token class to the low-priority list. A null rule is ignored. */
    void addLowPriorityRule (int token, RulePtr rule);

    /** Adds text to skip between tokens, to the main list. */
    void addSeparatorRule (RulePtr rule);

    /** Reads the next token from the source: returns its number and leaves its characters in text. */
    int match (core::Source<unsigned int>& source, std::vector<unsigned int>& text);

    /** match over an array of codes. */
    int match (const unsigned int* codes, size_t numCodes, std::vector<unsigned int>& text);

    /** True when `count` successive matches yield exactly the expected numbers, in order. */
    bool matchesSequence (core::Source<unsigned int>& source, const int* expected, size_t count);
    bool matchesSequence (const unsigned int* codes, size_t numCodes, const int* expected, size_t count);

    /** Prints every token rule, main list first, one space of indentation per level. */
    void printRules (LineWriter& target) const;

    /** printRules to standard output. */
    void printRules() const;

    //==============================================================================
    // Rule builders: each returns a new rule owned by the caller. "Byte" means a byte of the
    // text's UTF-8 form taken as a signed 8-bit value, so only ASCII texts can match.

    static RulePtr symbol (int code);
    static RulePtr empty();
    static RulePtr alternation (RulePtr a, RulePtr b);
    static RulePtr concatenation (RulePtr a, RulePtr b);
    static RulePtr repetition (RulePtr a);
    /** a or the empty text. */
    static RulePtr optional (RulePtr a);
    /** The bytes of text in sequence; the empty text for an empty one. */
    static RulePtr literal (const juce::String& text);
    /** Any one byte of chars; the empty text for an empty one. */
    static RulePtr anyOf (const juce::String& chars);
    /** Any code from `from` to `to`; to < from matches nothing. */
    static RulePtr range (int from, int to);
    /** Any code 0-255 other than a and b. */
    static RulePtr anyExcept (int a, int b);
    static RulePtr digit();
    static RulePtr letter();
    static RulePtr letterOrDigit();

private:
    void addTokenRule (std::vector<std::unique_ptr<TokenRule>>& list, int token, RulePtr rule);
    void compile();

    const int endToken, noMatchToken;
    std::vector<std::unique_ptr<TokenRule>> rules, lowPriorityRules;
    std::unique_ptr<Graph> graph;   // null while out of date

    JUCE_LEAK_DETECTOR (Automaton)
};

} // namespace lube
