#pragma once

#include <cmath>

namespace fx
{

/** A gain range evenly spaced in dB (factor 20 for amplitudes): normalised 0..1 maps minDb..maxDb.
    No clamping. */
struct DecibelRange
{
    DecibelRange (double minimumDb, double maximumDb, double dbFactor = 20.0) noexcept
        : minDb (minimumDb), maxDb (maximumDb), spanDb (maximumDb - minimumDb), factor (dbFactor) {}

    double toGain (double normalised) const noexcept { return std::pow (10.0, (minDb + normalised * spanDb) / factor); }
    /** The range's minimum for silence, not minus infinity. */
    double toDecibels (double gain) const noexcept { return gain == 0.0 ? minDb : factor * std::log10 (gain); }
    double toNormalised (double gain) const noexcept { return (toDecibels (gain) - minDb) / spanDb; }

    double minDb, maxDb, spanDb, factor;
};

} // namespace fx
