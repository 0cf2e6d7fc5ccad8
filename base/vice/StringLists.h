#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace vice
{

using StringPredicate = std::function<bool (const juce::String&)>;

/** Any thread. Appends the tokens of the text, split at spaces, tabs and line breaks, and returns how
    many were added. With preserveQuotes a quoted part (double quotes) is never split; with stripQuotes
    as well, a token that held a quote loses its first and last character. Adjacent separators give
    an empty token; an empty text gives none. */
int addTokens (juce::StringArray& list, const juce::String& text, bool preserveQuotes, bool stripQuotes);

/** Any thread. How many strings of the list equal the text exactly. */
int countOccurrences (const juce::StringArray& list, const juce::String& text);

/** Any thread. Reverses the order of the list in place. */
void reverse (juce::StringArray& list);

/** Any thread. a without every string that occurs in b (exact comparison). */
juce::StringArray difference (const juce::StringArray& a, const juce::StringArray& b);

/** Any thread. Exchanges two strings of the list; indexes outside it change nothing. */
void swapStrings (juce::StringArray& list, int i, int j);

/** Any thread. */
std::vector<juce::String> toStdVector (const juce::StringArray& list);

/** Any thread. Empties output, then appends in order every string for which the predicate holds. */
void copyIf (const std::vector<juce::String>& strings, const StringPredicate& predicate, std::vector<juce::String>& output);

/** Any thread. Whether the predicate holds for every string (true when there is none). */
bool allOf (const std::vector<juce::String>& strings, const StringPredicate& predicate);

/** Any thread. Whether the predicate holds for at least one string. */
bool anyOf (const std::vector<juce::String>& strings, const StringPredicate& predicate);

/** Any thread. Whether at least one of the paths names an existing folder. */
bool anyDirectory (const std::vector<juce::String>& paths);

} // namespace vice
