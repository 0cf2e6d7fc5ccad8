/*
 * Both functions walk one descending table of units, the first to build a text and the second to
 * give plain numbers.
 */
#include "base/vice/SizeTexts.h"

namespace vice
{

namespace size_texts
{

struct Unit
{
    juce::int64 bytes;
    const char* name;
};

// The largest unit first: a count uses the first unit it reaches.
constexpr Unit units[] { { 1073741824, "GB" }, { 1048576, "MB" }, { 1024, "KB" } };

} // namespace size_texts

juce::String describeSizeInBytes (juce::int64 bytes)
{
    if (bytes == 0)
        return {};

    if (bytes == 1)
        return "1 " + juce::translate ("Byte");

    for (const auto& unit : size_texts::units)
    {
        if (bytes >= unit.bytes)
        {
            // Rounding happens on whole tenths, so a carry reaches the digit before the point:
            // 1536 bytes give 15 and "1.5", 2047 give 20 and "2.0".
            const auto tenths = (juce::int64) ((double) bytes / (double) unit.bytes * 10.0 + 0.5);
            return juce::String (tenths / 10) + "." + juce::String (tenths % 10) + " " + juce::translate (unit.name);
        }
    }

    return juce::String (bytes) + " " + juce::translate ("Bytes");
}

void splitSizeInBytes (juce::int64 bytes, int& value, int& unit)
{
    if (bytes == 0 || bytes == 1)
    {
        value = 1;
        unit = 0;
        return;
    }

    for (int i = 0; i < 3; ++i)
    {
        if (bytes >= size_texts::units[i].bytes)
        {
            value = (int) ((double) bytes / (double) size_texts::units[i].bytes);
            // The table runs downwards, so index 0 (GB) becomes unit 3 and index 2 (KB) unit 1.
            unit = 3 - i;
            return;
        }
    }

    value = (int) bytes;
    unit = 0;
}

} // namespace vice
