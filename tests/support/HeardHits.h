#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace test_support
{

/** A drum-like hit on every beat: a 2 kHz tone that starts at once and dies away in 50 ms. */
inline float hitAt (std::int64_t frame, int beatFrames, double sampleRate)
{
    const auto into = (double) (frame % beatFrames);
    constexpr double twoPi = 6.283185307179586;
    return into < 0.05 * sampleRate ? 0.5f * (float) (std::exp (-into / (sampleRate / 120.0)) * std::sin (twoPi * 2000.0 * into / sampleRate)) : 0.0f;
}

/** Where a hit is heard after a frame: where its level (over a millisecond at 48 kHz) first reaches
    half its loudest within a quarter of a beat either side, less the frame. Half its level is where
    a stretcher's smearing of the hit's start matters least. */
inline int hitHeardAfter (const std::vector<float>& samples, int frame, int beatFrames)
{
    constexpr int window = 48;
    const auto levelAt = [&] (int i) {
        double sum = 0.0;
        for (int j = std::max (0, i - window); j < std::min ((int) samples.size(), i); ++j)
            sum += samples[(size_t) j] * samples[(size_t) j];
        return sum;
    };
    const int from = std::max (0, frame - beatFrames / 4), to = std::min ((int) samples.size(), frame + beatFrames / 4);
    double loudest = 0.0;
    for (int i = from; i < to; ++i)
        loudest = std::max (loudest, levelAt (i));
    int heard = from;
    while (heard < to && levelAt (heard) < loudest / 4.0)
        ++heard;
    return heard - frame;
}

} // namespace test_support
