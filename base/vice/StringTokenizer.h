#pragma once

#include <juce_core/juce_core.h>

namespace vice
{

/** Cuts a text at every occurrence of any of a set of separator characters. There are always
    one more tokens than separators: adjacent separators yield an empty token between them and an
    empty text yields one empty token. Used by the line and token splitting of the text utilities. */
class StringTokenizer
{
public:
    StringTokenizer (const juce::String& text, const juce::String& separators);

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    int getNumTokens() const noexcept { return separatorPositions.size() + 1; }
    const juce::Array<int>& getSeparatorPositions() const noexcept { return separatorPositions; }

    /** Walks the tokens in order; the walk is linear in the text's length. */
    class Iterator
    {
    public:
        explicit Iterator (const StringTokenizer& tokenizer) noexcept;

        /** True once every token was returned (the index of the next token is -1). */
        bool isDone() const noexcept { return index < 0; }
        int getIndex() const noexcept { return index; }

        /** Returns the current token and moves on; an empty text when already done. */
        juce::String next();

    private:
        const StringTokenizer& owner;
        int index = 0;
        int cursorIndex = 0;
        juce::String::CharPointerType cursor;
    };

    Iterator begin() const noexcept { return Iterator (*this); }

private:
    juce::String separators;
    juce::String text;
    juce::Array<int> separatorPositions;

    void findSeparators();

    JUCE_LEAK_DETECTOR (StringTokenizer)
};

} // namespace vice
