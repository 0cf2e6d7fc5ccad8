#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace video
{

/** One pass of an ISF file's PASSES: what it renders into and at what size. A pass without a
    target draws the picture the file shows. */
struct IsfPass
{
    /** The buffer it renders into, which later passes (and the next frame) sample by that name;
        empty for the picture shown. */
    juce::String target;
    /** Whether the buffer keeps what the pass drew into the next frame (else it starts black). */
    bool persistent = false;
    /** Whether the buffer holds 32-bit floats per channel rather than bytes. */
    bool floatingPoint = false;
    /** The size as the file writes it: an expression over $WIDTH, $HEIGHT and the inputs' names
        ("$WIDTH/2", "floor($HEIGHT*0.25)"); empty for the picture's own size. */
    juce::String width, height;

    /** The value of a size expression, with the variables given by their names without "$";
        `fallback` when the text is empty, no expression of numbers, brackets, the four operations
        and floor, ceil, round, abs, min, max and pow, or not a finite number. */
    static double evaluate (const juce::String& expression, const std::map<juce::String, double>& variables, double fallback);

    /** A size in pixels for a buffer: the expression's value rounded, kept within 1 to maxSide. */
    static int pixels (const juce::String& expression, const std::map<juce::String, double>& variables, int fallback);

    static constexpr int maxSide = 8192;
};

} // namespace video
