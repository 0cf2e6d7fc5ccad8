#pragma once

#include <algorithm>
#include <cmath>

namespace audio
{

/** A low-frequency oscillator read at a time in ms: its phase runs at the rate from the time it
    was last resynchronised. Shapes: 0 square, 1 sine, 2 triangle, 3 sawtooth, each 0..1. */
class Lfo
{
public:
    enum Shape { square = 0, sine = 1, triangle = 2, sawtooth = 3 };

    explicit Lfo (int waveShape = square) : shape (waveShape) {}

    double phaseAt (double timeMs) const noexcept
    {
        if (timeMs == lastTime || rate == 0.0)
            return lastPhase;
        const auto period = 1000.0 / rate;
        const auto x = lastPhase * period + std::abs (timeMs - lastTime);
        return std::clamp (std::fmod (x, period) / period, 0.0, 1.0);
    }

    double valueAt (double timeMs) const noexcept
    {
        const auto phi = phaseAt (timeMs);
        switch (shape)
        {
            case square: return phi < 0.5 ? 0.0 : 1.0;
            case sine: return (std::sin (2.0 * 3.14159265358979323846 * phi - 3.14159265358979323846 / 2.0) + 1.0) / 2.0;
            case triangle: return phi < 0.5 ? 2.0 * phi : 2.0 - 2.0 * phi;
            default: return phi;
        }
    }

    /** Takes the new rate, then re-anchors the phase at timeMs (measured at the new rate). */
    void resync (double rateHz, double timeMs) noexcept
    {
        rate = std::isfinite (rateHz) ? std::max (0.0, rateHz) : 0.0;
        lastPhase = phaseAt (timeMs);
        lastTime = timeMs;
    }

    void reset() noexcept { lastTime = lastPhase = 0.0; }

private:
    int shape;
    double lastTime = 0.0, lastPhase = 0.0, rate = 0.0;
};

} // namespace audio
