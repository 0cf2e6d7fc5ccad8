/*
 * Tests display text against a pattern and converts the search to and from a compact text form.
 * One operator table drives both directions: serialize looks up the mode to write its symbol,
 * deserialize looks up the token to find the mode. The matching rules live in matches, which
 * normalises pattern and text in the same way before comparing them.
 */
#include "lube/model/TextSearch.h"

#include "base/vice/TextUtilities.h"
#include "lube/model/StringType.h"
#include "lube/text/ValueScanner.h"
#include "lube/text/TokenStreamInternals.h"

namespace lube
{

namespace text_search
{

struct Operator
{
    TextSearch::Mode mode;
    int token;
    const char* text;
};

// A mode without a row here can be neither written nor read; none is left out on purpose of the
// lookup, so an inactive search gets no operator.
inline constexpr Operator operators[] = {
    { TextSearch::equals, ValueScanner::starEquals, "*=" },
    { TextSearch::startsWith, ValueScanner::starCaret, "*^" },
    { TextSearch::contains, ValueScanner::starSlash, "*/" },
    { TextSearch::endsWith, ValueScanner::starDollar, "*$" },
};

/** One mapping of the flag marks, used for writing and reading alike. */
constexpr int keepWhitespaceMark = ValueScanner::underscore;
// serialize writes both marks as literal characters, so a change to these tokens needs the same
// change there.
constexpr int caseSensitiveMark = ValueScanner::minus;

} // namespace text_search

TextSearch::TextSearch (const juce::String& searchPattern, Mode searchMode, bool isCaseSensitive, bool keepsWhiteSpace)
    : caseSensitive (isCaseSensitive), keepWhitespace (keepsWhiteSpace), mode (searchMode), pattern (searchPattern)
{
}

bool TextSearch::matches (const juce::String& text) const
{
    // Collapsing both sides makes the pattern "a  b" with two spaces match the text "a b".
    const auto p = keepWhitespace ? pattern : vice::collapseWhitespace (pattern);
    const auto t = keepWhitespace ? text : vice::collapseWhitespace (text);

    // This comes before the switch, so an empty pattern matches even in mode none.
    if (p.isEmpty())
        return true;

    switch (mode)
    {
        case equals:     return caseSensitive ? t == p : t.equalsIgnoreCase (p);
        case startsWith: return caseSensitive ? t.startsWith (p) : t.startsWithIgnoreCase (p);
        case contains:   return caseSensitive ? t.contains (p) : t.containsIgnoreCase (p);
        case endsWith:   return caseSensitive ? t.endsWith (p) : t.endsWithIgnoreCase (p);
        case none:
        default:         return false;
    }
}

juce::String TextSearch::serialize() const
{
    juce::String text;

    for (const auto& op : text_search::operators)
        if (op.mode == mode)
            text << op.text << (keepWhitespace ? "_" : "") << (caseSensitive ? "-" : "");

    return text + StringType::textForm (pattern);
}

bool TextSearch::deserialize (core::Ref<TokenStreamInternals>& tokens)
{
    if (tokens == nullptr)
        return false;

    // The operator is only peeked at, so a stream that starts with something else loses no token
    // here.
    const auto* found = std::find_if (std::begin (text_search::operators), std::end (text_search::operators),
                                      [next = tokens->peekToken (1)] (const auto& op) { return op.token == next; });

    if (found == std::end (text_search::operators))
        return false;

    juce::String token;
    tokens->nextToken (token);
    bool readKeep = false, readCase = false;

    // Each mark at most once, in either order.
    for (int next = tokens->peekToken (1);; next = tokens->peekToken (1))
    {
        // A repeated mark ends the loop unread and is left to the pattern: after "*=_" a second
        // "_" goes to readText.
        if (next == text_search::keepWhitespaceMark && ! readKeep)
            readKeep = true;
        else if (next == text_search::caseSensitiveMark && ! readCase)
            readCase = true;
        else
            break;

        tokens->nextToken (token);
    }

    // The pattern is taken as written: quoting keeps its outer and inner white space.
    juce::String readPattern;

    if (! StringType::readText (tokens, readPattern))
        return false;

    // The members are set only after the last step that can fail, which keeps the old search
    // intact on false.
    mode = found->mode;
    keepWhitespace = readKeep;
    caseSensitive = readCase;
    pattern = readPattern;
    return true;
}

} // namespace lube
