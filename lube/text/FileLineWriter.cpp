/*
 * Passes each line through writer into a buffered file stream; stream is constructed before
 * writer, which refers to it.
 */
#include "lube/text/FileLineWriter.h"

namespace lube
{

FileLineWriter::FileLineWriter (const juce::File& f)
    : file (f), stream (file, 16384), writer (stream)
{
}

void FileLineWriter::writeLine (const juce::String& line)
{
    writer.writeLine (line);
}

} // namespace lube
