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

/** The energy of the sound up to each frame, so that the energy of any stretch of it is one
    difference. */
inline std::vector<double> energySums (const std::vector<float>& sound)
{
    std::vector<double> sums (sound.size() + 1, 0.0);
    for (size_t i = 0; i < sound.size(); ++i)
        sums[i + 1] = sums[i] + (double) sound[i] * sound[i];
    return sums;
}

/** Where a low hit is heard, in a sound whose energySums are given: the middle of the first window
    of `window` frames, its end looked for from `searchFrom` up to `searchTo`, whose energy reaches a
    quarter of the most a window ending from `loudestFrom` to `loudestTo` holds (half its level).
    A low tone's first half-cycles are what a stretcher smears: where the first of them passes a
    fixed level moves by a half-cycle (5.5 ms at 90 Hz) from one stretched hit to the next, while
    half the hit's level is reached within a millisecond of the same place every beat. */
inline int halfLevelOnset (const std::vector<double>& sums, int window, int loudestFrom, int loudestTo, int searchFrom, int searchTo)
{
    const auto last = (int) sums.size() - 1;
    const auto energyUpTo = [&] (int end) { return sums[(size_t) end] - sums[(size_t) std::max (0, end - window)]; };
    double loudest = 0.0;
    for (int end = std::max (0, loudestFrom); end <= std::min (last, loudestTo); ++end)
        loudest = std::max (loudest, energyUpTo (end));
    int end = std::clamp (searchFrom, 0, last);
    while (end < std::min (last, searchTo) && energyUpTo (end) < loudest / 4.0)
        ++end;
    return end - window / 2;
}

} // namespace test_support
