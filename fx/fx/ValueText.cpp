/*
 * Turns effect values into short display texts, nearly all through one printf-style helper with a
 * fixed buffer.
 */
#include "fx/fx/ValueText.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace fx::value_text
{

namespace value_text_format
{
// Declared apart from its definition because GCC does not accept the attribute there. The format
// is argument 1 and the checked values start at 2.
juce::String print (const char* format, ...) __attribute__ ((format (printf, 1, 2)));

juce::String print (const char* format, ...)
{
    char text[64];
    va_list args;
    va_start (args, format);
    // Writes at most 63 characters and a NUL, so a huge number is cut short instead of overrunning
    // the buffer.
    std::vsnprintf (text, sizeof (text), format, args);
    va_end (args);
    return juce::String (text);
}
} // namespace value_text_format

using value_text_format::print;

juce::String decibels (const DecibelRange& range, double gain) { return print ("%2.1fdBFS", range.toDecibels (gain)); }
juce::String gainDecibels (const DecibelRange& range, double gain) { return print ("%2.1fdB", range.toDecibels (gain)); }
juce::String hertz (double hz) { return print ("%5.2fHz", hz); }
juce::String milliseconds (double ms) { return print ("%5.2fms", ms); }
juce::String percent (double fraction) { return print ("%3.2f%%", fraction * 100.0); }
juce::String plain (double value) { return print ("%3.2f", value); }
juce::String integer (int value) { return print ("%d", value); }
juce::String boolean (double value) { return value < 0.5 ? "false" : "true"; }

juce::String wholePercent (double normalised)
{
    // The integer part, saturated: a huge or missing value never reaches the int conversion.
    const auto scaled = normalised * 100.0;
    // The cast drops the fraction: 0.999 gives 99.9 and prints 99%. NaN and infinity print 0%.
    const auto whole = std::isfinite (scaled) ? (int) juce::jlimit (-1.0e9, 1.0e9, scaled) : 0;
    return print ("%d%%", whole);
}

} // namespace fx::value_text
