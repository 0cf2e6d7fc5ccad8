#pragma once

#include <cmath>

namespace audio
{

/** The mel scale on which the filter units and the frequency tweaks move. */
inline double hzToMel (double hz) noexcept
{
    return 1127.01048 * std::log (1.0 + hz / 700.0);
}

inline double melToHz (double mel) noexcept
{
    return 700.0 * (std::exp (mel / 1127.01048) - 1.0);
}

/** A frequency range, evenly spaced in mel: normalised 0..1 maps to low..high Hz. */
struct MelRange
{
    MelRange (double lowHz, double highHz) noexcept : low (hzToMel (lowHz)), high (hzToMel (highHz)) {}

    double toHz (double normalised) const noexcept { return melToHz (low + (high - low) * normalised); }
    double toNormalised (double hz) const noexcept { return (hzToMel (hz) - low) / (high - low); }

    double low, high;
};

} // namespace audio
