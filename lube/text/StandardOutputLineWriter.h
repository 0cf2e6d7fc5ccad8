#pragma once

#include "lube/text/OStreamLineWriter.h"

namespace lube
{

/** Writes lines to the process's standard output. */
class StandardOutputLineWriter : public OStreamLineWriter
{
public:
    StandardOutputLineWriter();

private:
    JUCE_LEAK_DETECTOR (StandardOutputLineWriter)
};

} // namespace lube
