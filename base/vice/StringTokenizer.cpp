/*
 * Records the index of each separator when the text is set, then lets an Iterator cut tokens
 * between those indexes. The Iterator refers to the tokenizer and points into its text, so the
 * tokenizer must outlive it and keep its text unchanged during a walk.
 */
#include "base/vice/StringTokenizer.h"

namespace vice
{

StringTokenizer::StringTokenizer (const juce::String& textToCut, const juce::String& separatorChars)
    : separators (separatorChars)
{
    setText (textToCut);
}

void StringTokenizer::setText (const juce::String& newText)
{
    text = newText;
    findSeparators();
}

void StringTokenizer::findSeparators()
{
    // One pass over the text finds the positions in ascending order already.
    separatorPositions.clearQuick();
    int index = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++index)
        if (separators.containsChar (p.getAndAdvance()))
            separatorPositions.add (index);
}

StringTokenizer::Iterator::Iterator (const StringTokenizer& tokenizer) noexcept
    : owner (tokenizer), cursor (tokenizer.text.getCharPointer())
{
}

juce::String StringTokenizer::Iterator::next()
{
    if (isDone())
        return {};

    const auto& positions = owner.separatorPositions;
    const bool last = index >= positions.size();
    const auto start = cursor;

    if (last)
    {
        index = -1;
        return juce::String (start);
    }

    const int end = positions.getUnchecked (index);
    // Moves relative to the last position. For ab,c the separator is at 2: the cursor advances 2 -
    // 0, and the next token starts at 3.
    cursor += end - cursorIndex;
    juce::String token (start, cursor);
    ++cursor; // past the separator
    cursorIndex = end + 1;
    ++index;
    return token;
}

} // namespace vice
