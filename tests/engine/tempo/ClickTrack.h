#pragma once

#include <cmath>
#include <vector>

namespace click_track
{

/** Interleaved stereo frames [first, first + count) of a steady click at the tempo: a 40 ms
    decaying 3 kHz burst on every beat, silence between. */
inline std::vector<float> interleaved (double sampleRate, double bpm, long first, long count)
{
    std::vector<float> out ((size_t) count * 2, 0.0f);
    const auto beat = sampleRate * 60.0 / bpm;
    const auto burst = (long) (0.040 * sampleRate);
    for (long i = 0; i < count; ++i)
    {
        const auto frame = first + i;
        const auto sinceBeat = frame - (long) std::floor (std::floor (frame / beat) * beat);
        if (sinceBeat >= burst)
            continue;
        const auto t = sinceBeat / sampleRate;
        const auto v = (float) (0.8 * std::exp (-t * 100.0) * std::sin (2.0 * M_PI * 3000.0 * t));
        out[(size_t) i * 2] = out[(size_t) i * 2 + 1] = v;
    }
    return out;
}

} // namespace click_track
