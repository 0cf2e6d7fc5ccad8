#pragma once

#include "fx/fx/DecibelRange.h"

#include <juce_core/juce_core.h>

namespace fx
{

/** The display texts of effect values. Each has its own fixed format and argument type, so the
    compiler checks every format against what it prints. */
namespace value_text
{
juce::String decibels (const DecibelRange& range, double gain); // "%2.1fdBFS"
juce::String gainDecibels (const DecibelRange& range, double gain); // "%2.1fdB"
juce::String hertz (double hz);                                 // "%5.2fHz"
juce::String milliseconds (double ms);                          // "%5.2fms"
juce::String percent (double fraction);                         // "%3.2f%%" of fraction × 100
juce::String wholePercent (double normalised);                  // "%d%%" of the integer part of × 100
juce::String plain (double value);                              // "%3.2f"
juce::String integer (int value);                               // "%d"
/** "false" below 0.5, else "true". */
juce::String boolean (double value);
} // namespace value_text

} // namespace fx
