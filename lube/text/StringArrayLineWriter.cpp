#include "lube/text/StringArrayLineWriter.h"

namespace lube
{

StringArrayLineWriter::StringArrayLineWriter (juce::StringArray& l) : lines (l) {}

void StringArrayLineWriter::writeLine (const juce::String& line)
{
    lines.add (line);
}

} // namespace lube
