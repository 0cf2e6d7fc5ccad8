#pragma once

#include "lube/text/InputStreamTextSource.h"

namespace lube
{

/** The UTF-8 text of a file. A file that cannot be opened reads as empty. */
class FileTextSource : public InputStreamTextSource
{
public:
    explicit FileTextSource (const juce::File& file);

private:
    JUCE_LEAK_DETECTOR (FileTextSource)
};

} // namespace lube
