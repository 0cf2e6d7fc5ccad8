#pragma once

#include "lube/text/FileLineWriter.h"

#include <memory>

namespace lube
{

/** Writes lines to a new file in the system's temporary folder, readable by this user only,
    and deletes the file when destroyed. */
class TemporaryFileLineWriter : public LineWriter
{
public:
    TemporaryFileLineWriter();
    ~TemporaryFileLineWriter() override;

    void writeLine (const juce::String& line) override;

    /** The temporary file; empty when no file could be created (the lines are then lost). */
    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
    std::unique_ptr<FileLineWriter> writer;

    JUCE_LEAK_DETECTOR (TemporaryFileLineWriter)
};

} // namespace lube
