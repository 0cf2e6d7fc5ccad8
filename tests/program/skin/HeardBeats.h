#pragma once

// The Default pack's pads told apart in the program's sound by their pitch: where the kick hits,
// found where its lows rise out of quiet.
#include "tests/program/skin/SkinSound.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <utility>
#include <vector>

namespace skin_sound
{

/** The sound from a frame on through two passes of the filter: a pad told apart from the others
    by its pitch. */
inline std::vector<float> filtered (const std::vector<float>& samples, int from, const juce::IIRCoefficients& coefficients)
{
    std::vector<float> out (samples.begin() + juce::jlimit (0, (int) samples.size(), from), samples.end());
    for (int pass = 0; pass < 2; ++pass)
    {
        juce::IIRFilter filter;
        filter.setCoefficients (coefficients);
        filter.processSamples (out.data(), (int) out.size());
    }
    return out;
}

/** The frames between the two frames where the filtered sound rises above the level after at
    least `gap` frames at or below it. */
inline std::vector<int> risesOf (const std::vector<float>& samples, int from, int to, const juce::IIRCoefficients& filter, float level, int gap)
{
    const auto sound = filtered (samples, from, filter);
    std::vector<int> rises;
    for (int i = 0, quiet = 0; i < (int) sound.size() && from + i < to; ++i)
    {
        if (std::abs (sound[(size_t) i]) <= level)
            ++quiet;
        else if (std::exchange (quiet, 0) >= gap)
            rises.push_back (from + i);
    }
    return rises;
}

/** The frames where the kick hits between the two frames: its sweep of 90 to 40 Hz is all that is
    heard below 150 Hz, and each hit fades out for a twentieth of a second before its beat ends. */
inline std::vector<int> kickHits (const std::vector<float>& samples, int from, int to)
{
    return risesOf (samples, from, to, juce::IIRCoefficients::makeLowPass (sampleRate, 150.0), 0.02f, sampleRate / 20);
}

} // namespace skin_sound
