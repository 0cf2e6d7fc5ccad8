#pragma once

#include "lube/text/TextSource.h"

namespace lube
{

/** The characters of a string from index start up to end (counted in characters); an end below 0
    means the end of the text. Indices outside the text are clamped to it. */
class StringTextSource : public TextSource
{
public:
    explicit StringTextSource (const juce::String& text, int start = 0, int end = -1);

    unsigned int read() override;
    bool hasMore() override;

private:
    juce::String text;
    juce::String::CharPointerType cursor;   // at position: reading never re-walks the text
    int position, end;

    JUCE_LEAK_DETECTOR (StringTextSource)
};

} // namespace lube
