#pragma once

#include "base/core/Ref.h"
#include "control/ControlToken.h"
#include "lube/text/Scanner.h"
#include "lube/text/StringTextSource.h"
#include "lube/text/TokenStreamInternals.h"

#include <functional>

namespace control
{

/** The one lexer of every control text: values, addresses, actions, states and commands.
    Its rules are fixed when it is built; parse entry points share it through parseWhole. */
class ControlScanner : public lube::Scanner
{
public:
    /** The scanner of the process, built on first use. Any thread. */
    static ControlScanner& getInstance();

    /** A new token stream over the source, on the shared scanner. The source must outlive the stream. */
    static core::Ref<lube::TokenStreamInternals> tokenize (lube::TextSource& source);

    /** Runs the parser over the whole text: true only when it succeeds and nothing but separators follows.
        Scans through the shared scanner are serialised here. Any thread. */
    static bool parseWhole (const juce::String& text, const std::function<bool (lube::TokenStreamInternals&)>& parser);

    /** Parses the whole text with a fresh Parsed's parse (tokens) and stores it in target only on success,
        so a failed parse leaves target as it was. Any thread. */
    template <typename Parsed>
    static bool parseWholeInto (const juce::String& text, Parsed& target)
    {
        Parsed parsed;

        if (! parseWhole (text, [&parsed] (lube::TokenStreamInternals& tokens) { return parsed.parse (tokens); }))
            return false;

        target = std::move (parsed);
        return true;
    }

    /** Runs one parse attempt all-or-nothing: when parser () fails, every token it consumed is put back,
        so the next kind or space reads from where this one began. */
    template <typename Parser>
    static bool attempt (lube::TokenStreamInternals& tokens, Parser&& parser)
    {
        const auto mark = tokens.mark();
        const bool parsed = parser();

        if (parsed)
            tokens.commit (mark);
        else
            tokens.rewind (mark);

        return parsed;
    }

    /** The kind of the n-th token ahead (from 1), without consuming it. */
    static int peek (lube::TokenStreamInternals& tokens, int n = 1);

    /** Consumes the next token when it has the kind; otherwise consumes nothing and answers false. */
    static bool expectToken (lube::TokenStreamInternals& tokens, int kind);

    /** The same, giving the token's text. */
    static bool readToken (lube::TokenStreamInternals& tokens, int kind, juce::String& text);

    /** Consumes "@" and the keyword when both come next; otherwise consumes nothing. */
    static bool expectKeyword (lube::TokenStreamInternals& tokens, int keywordKind);

    /** The text of a keyword kind ("nil", "app", ...), empty for other kinds. */
    static juce::String keywordText (int keywordKind);
    static const char* keywordName (int keywordKind) noexcept;

    /** The number of a decimal ("-12") or hexadecimal ("0x1f") token text, saturated to +-2^62 so that
        arbitrarily long digit runs neither overflow nor wrap. */
    static juce::int64 toSaturatedNumber (const juce::String& tokenText);

private:
    ControlScanner();
};

} // namespace control
