/*
 * Adds list operations that work in place on a juce::StringArray or on vectors of strings, mostly
 * by handing them to standard algorithms. Only the quote-stripping tokeniser has a scan of its
 * own; addTokens chooses between it and JUCE's. No state is kept between calls.
 */
#include "base/vice/StringLists.h"

#include <algorithm>

namespace vice
{

namespace string_lists
{

bool isSeparator (juce::juce_wchar c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

/** Tokens split outside double quotes; a token that held a quote loses its first and last character. */
int addStrippedTokens (juce::StringArray& list, const juce::String& text)
{
    // Without this return the final addToken would append one empty token for an empty text.
    if (text.isEmpty())
        return 0;

    int added = 0;
    auto start = text.getCharPointer();
    auto inQuotes = false, hadQuote = false;

    const auto addToken = [&] (juce::String::CharPointerType end)
    {
        const juce::String token (start, end);
        // The characters are cut by position: "b c" in quotes gives b c, but x"y" gives "y,
        // because the x goes instead of the opening quote.
        list.add (hadQuote ? token.substring (1, token.length() - 1) : token);
        hadQuote = false;
        ++added;
    };

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c == '"')
        {
            inQuotes = ! inQuotes;
            hadQuote = true;
        }
        else if (! inQuotes && isSeparator (c))
        {
            addToken (p);
            start = p + 1;
        }
    }

    // The last token has no separator after it, so it is added here; a text that ends in a
    // separator therefore ends with an empty token.
    addToken (text.getCharPointer().findTerminatingNull());
    return added;
}

} // namespace string_lists

int addTokens (juce::StringArray& list, const juce::String& text, bool preserveQuotes, bool stripQuotes)
{
    // stripQuotes has no effect unless preserveQuotes is set too.
    if (! preserveQuotes || ! stripQuotes)
        return list.addTokens (text, preserveQuotes);

    return string_lists::addStrippedTokens (list, text);
}

int countOccurrences (const juce::StringArray& list, const juce::String& text)
{
    return (int) std::count (list.begin(), list.end(), text);
}

void reverse (juce::StringArray& list)
{
    std::reverse (list.begin(), list.end());
}

juce::StringArray difference (const juce::StringArray& a, const juce::StringArray& b)
{
    juce::StringArray result;

    // Duplicates in a survive: x, x, y without y gives x, x.
    for (const auto& s : a)
        if (! b.contains (s))
            result.add (s);

    return result;
}

void swapStrings (juce::StringArray& list, int i, int j)
{
    list.strings.swap (i, j);
}

std::vector<juce::String> toStdVector (const juce::StringArray& list)
{
    return { list.begin(), list.end() };
}

void copyIf (const std::vector<juce::String>& strings, const StringPredicate& predicate, std::vector<juce::String>& output)
{
    // output must not be the vector passed as strings, since clearing it would empty the source.
    output.clear();
    std::copy_if (strings.begin(), strings.end(), std::back_inserter (output), predicate);
}

bool allOf (const std::vector<juce::String>& strings, const StringPredicate& predicate)
{
    return std::all_of (strings.begin(), strings.end(), predicate);
}

bool anyOf (const std::vector<juce::String>& strings, const StringPredicate& predicate)
{
    return std::any_of (strings.begin(), strings.end(), predicate);
}

bool anyDirectory (const std::vector<juce::String>& paths)
{
    return anyOf (paths, [] (const juce::String& path)
    {
        return path.isNotEmpty() && juce::File::createFileWithoutCheckingPath (path).isDirectory();
    });
}

} // namespace vice
