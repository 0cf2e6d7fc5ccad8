/*
 * Writes the text and then its terminator, both through the same conversion of line feeds to CR
 * LF.
 */
#include "lube/text/OutputStreamLineWriter.h"

namespace lube
{

OutputStreamLineWriter::OutputStreamLineWriter (juce::OutputStream& s) : stream (s) {}

void OutputStreamLineWriter::writeLine (const juce::String& line)
{
    stream.writeText (line, false, false, "\r\n");
    stream.writeText ("\n", false, false, "\r\n");
}

} // namespace lube
