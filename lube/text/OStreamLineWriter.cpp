/*
 * Sends each line through std::endl, which adds the line feed and flushes.
 */
#include "lube/text/OStreamLineWriter.h"

namespace lube
{

OStreamLineWriter::OStreamLineWriter (std::ostream& s) : stream (s) {}

void OStreamLineWriter::writeLine (const juce::String& line)
{
    stream << line.toStdString() << std::endl;
}

} // namespace lube
