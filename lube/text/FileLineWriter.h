#pragma once

#include "lube/text/OutputStreamLineWriter.h"

namespace lube
{

/** Appends lines to a file, opened at once; an existing file keeps its content. When the file
    cannot be opened the lines are lost. Destroying the writer flushes and closes the file. */
class FileLineWriter : public LineWriter
{
public:
    explicit FileLineWriter (const juce::File& file);

    void writeLine (const juce::String& line) override;

    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
    juce::FileOutputStream stream;
    OutputStreamLineWriter writer;

    JUCE_LEAK_DETECTOR (FileLineWriter)
};

} // namespace lube
