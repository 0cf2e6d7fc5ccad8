/*
 * Builds every joined form in one place: the comma and tab variants only choose arguments for
 * writeJoined, which assembles the whole line before a single call to the virtual writeLine.
 */
#include "lube/text/LineWriter.h"

namespace lube
{

void LineWriter::writeJoined (const juce::StringArray& items, const juce::String& separator,
                              const juce::String& prefix, const juce::String& suffix,
                              const juce::String& itemPrefix, const juce::String& itemSuffix)
{
    juce::String line (prefix);

    for (int i = 0; i < items.size(); ++i)
    {
        line << itemPrefix << items[i] << itemSuffix;

        // No separator follows the last item, but empty items keep theirs: "a", "" and "b" joined
        // with "," give "a,,b".
        if (i < items.size() - 1)
            line << separator;
    }

    line << suffix;
    writeLine (line);
}

void LineWriter::writeCommaSeparated (const juce::StringArray& items, const juce::String& prefix)
{
    writeJoined (items, ",", prefix, {}, {}, {});
}

void LineWriter::writeTabSeparated (const juce::StringArray& items, const juce::String& prefix)
{
    writeJoined (items, "\t", prefix, {}, {}, {});
}

void LineWriter::writeEach (const juce::StringArray& items)
{
    for (const auto& item : items)
        writeLine (item);
}

} // namespace lube
