#pragma once

#include "lube/text/LineWriter.h"

#include <ostream>

namespace lube
{

/** Writes each line as UTF-8 and a line feed to a standard-library stream, flushing after every
    line so diagnostics survive a crash. The stream must outlive the writer. */
class OStreamLineWriter : public LineWriter
{
public:
    explicit OStreamLineWriter (std::ostream& stream);

    void writeLine (const juce::String& line) override;

private:
    std::ostream& stream;

    JUCE_LEAK_DETECTOR (OStreamLineWriter)
};

} // namespace lube
