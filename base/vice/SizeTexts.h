#pragma once

#include <juce_core/juce_core.h>

namespace vice
{

/** Any thread. A byte count for people: "" for 0, "1 Byte", "n Bytes" below 1024 (negative counts
    too), then KB, MB or GB with one decimal. The unit words go through juce::translate. */
juce::String describeSizeInBytes (juce::int64 bytes);

/** Any thread. A byte count as a whole number of one unit (0 bytes, 1 KB, 2 MB, 3 GB), truncated;
    0 and 1 both give 1 byte. */
void splitSizeInBytes (juce::int64 bytes, int& value, int& unit);

} // namespace vice
