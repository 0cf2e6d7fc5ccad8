#pragma once

#include "fx/vsp/IIRFilter.h"
#include "fx/vsp/Vsp.h"

#include <cmath>
#include <vector>

namespace vsp_test
{

constexpr double pi = 3.14159265358979323846;

/** The gain in dB that a filter applies to a sine of a whole number of Hz: one second to settle,
    then the amplitude over one second (a whole number of cycles) by projection on sine and cosine. */
inline double measuredGainDb (vsp::IIRFilter& filter, double frequency, double sampleRate)
{
    filter.reset();
    const auto length = (int) sampleRate;
    std::vector<float> block ((size_t) length);
    double s = 0.0, c = 0.0;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int i = 0; i < length; ++i)
            block[(size_t) i] = (float) std::sin (2.0 * pi * frequency * i / sampleRate);
        filter.process (block.data(), length);
        if (pass == 0)
            continue;
        for (int i = 0; i < length; ++i)
        {
            s += block[(size_t) i] * std::sin (2.0 * pi * frequency * i / sampleRate);
            c += block[(size_t) i] * std::cos (2.0 * pi * frequency * i / sampleRate);
        }
    }
    return 20.0 * std::log10 (2.0 * std::hypot (s, c) / length);
}

/** Selects the portable implementation for the test's process. */
inline void initialise()
{
    vsp::initialise();
}

} // namespace vsp_test
