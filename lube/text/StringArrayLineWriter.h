#pragma once

#include "lube/text/LineWriter.h"

namespace lube
{

/** Appends each line as one element of a string array, which must outlive the writer. */
class StringArrayLineWriter : public LineWriter
{
public:
    explicit StringArrayLineWriter (juce::StringArray& lines);

    void writeLine (const juce::String& line) override;

private:
    juce::StringArray& lines;

    JUCE_LEAK_DETECTOR (StringArrayLineWriter)
};

} // namespace lube
