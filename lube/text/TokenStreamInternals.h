#pragma once

#include "base/core/Ref.h"
#include "lube/text/Scanner.h"

#include <deque>
#include <vector>

namespace lube
{

/** Look-ahead over a lexer and a text source, for recursive-descent parsers: peek at the next
    token numbers, consume a token only when it is the expected one. Handles (TokenStream) share
    one queue and position. The caller keeps the lexer and the source alive while the stream is
    used; neither is owned. Any thread, one at a time. */
class TokenStreamInternals : public core::RefCounted
{
public:
    TokenStreamInternals (TextSource& source, Scanner& scanner);

    /** The number of the n-th token ahead (n from 1; a smaller n counts as 1), consuming nothing.
        Past the end of the input every token is the lexer's end-of-input number. */
    int peekToken (int n = 1);

    /** Consumes the next token: returns its number and sets text to its characters. */
    int nextToken (juce::String& text);

    /** Starts a parse attempt that can be undone: the tokens consumed after it are kept until the
        mark is rewound or committed. Marks nest; each is rewound or committed once, innermost first. */
    int mark();
    /** Puts back every token consumed since the mark, in order, and drops the mark. */
    void rewind (int markToRewind);
    /** Keeps what was consumed since the mark and drops the mark. */
    void commit (int markToCommit);

private:
    struct Token
    {
        int number;
        juce::String text;
    };

    bool sourceExhausted() const;

    Scanner& scanner;
    TextSource& source;
    std::deque<Token> queue;
    std::vector<Token> consumed;   // since the outermost mark held
    int marksHeld = 0;

    void dropMark();

    JUCE_LEAK_DETECTOR (TokenStreamInternals)
};

/** A parser's handle to a token stream; copies share the stream. */
using TokenStream = core::Ref<TokenStreamInternals>;

} // namespace lube
