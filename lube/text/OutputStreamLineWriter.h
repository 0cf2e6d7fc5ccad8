#pragma once

#include "lube/text/LineWriter.h"

namespace lube
{

/** Writes each line as UTF-8 (no byte-order mark) to a JUCE output stream. Every line feed,
    the one ending each line included, is written as CR LF. Write failures are ignored.
    The stream must outlive the writer. */
class OutputStreamLineWriter : public LineWriter
{
public:
    explicit OutputStreamLineWriter (juce::OutputStream& stream);

    void writeLine (const juce::String& line) override;

private:
    juce::OutputStream& stream;

    JUCE_LEAK_DETECTOR (OutputStreamLineWriter)
};

} // namespace lube
