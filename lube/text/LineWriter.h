#pragma once

#include <juce_core/juce_core.h>

namespace lube
{

/** A sink for whole lines of text. Diagnostic printers (the grammar automaton's rules, for one)
    write to a LineWriter without knowing whether the lines end up on standard output, in a file,
    a string array or an editor. Any thread, one at a time, except where a writer says otherwise. */
class LineWriter
{
public:
    virtual ~LineWriter() = default;

    /** Writes one line; the line holds no terminator, the writer adds its own. */
    virtual void writeLine (const juce::String& line) = 0;

    /** One line: prefix, then each item wrapped in itemPrefix and itemSuffix with separator
        between items, then suffix. With no items the line is prefix followed by suffix. */
    void writeJoined (const juce::StringArray& items, const juce::String& separator,
                      const juce::String& prefix, const juce::String& suffix,
                      const juce::String& itemPrefix, const juce::String& itemSuffix);

    /** writeJoined with "," between the items and nothing after them. */
    void writeCommaSeparated (const juce::StringArray& items, const juce::String& prefix);

    /** writeJoined with a tab between the items and nothing after them. */
    void writeTabSeparated (const juce::StringArray& items, const juce::String& prefix);

    /** One line per item, in order. */
    void writeEach (const juce::StringArray& items);
};

} // namespace lube
