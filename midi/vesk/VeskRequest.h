#pragma once

#include <juce_core/juce_core.h>

namespace vesk
{

/** One send to the companion device, queued for the sender thread; it holds its own copies. */
struct VeskRequest
{
    enum Kind
    {
        title = 0,
        tempo = 1,
        totalTime = 2,
        pitch = 3,
        elapsedTime = 4,
        locatorTime = 5,
        locatorLength = 6,
        midiMessage = 7,
        peaks = 8,
        effect = 9
    };

    VeskRequest (Kind k, float v, int d, int n = 0, juce::String t = {}, juce::MemoryBlock b = {})
        : kind (k), bytes (std::move (b)), value (v), deck (d), number (n), text (std::move (t))
    {
    }

    /** A short MIDI message or a block of bytes. */
    VeskRequest (Kind k, juce::MemoryBlock b, int d = 0) : VeskRequest (k, 0.0f, d, 0, {}, std::move (b)) {}

    Kind kind;
    juce::MemoryBlock bytes;
    float value;
    int deck; ///< or the title's index
    int number;
    juce::String text;
};

} // namespace vesk
