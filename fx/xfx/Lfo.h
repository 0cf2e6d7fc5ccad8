#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace xfx
{

/** A low-frequency oscillator read by time (ms): its phase runs on from the last time it was
    read, so a new rate continues the wave without a jump. The random shape holds a value and
    draws a new one once per cycle. Audio thread. */
class Lfo
{
public:
    enum Shape { sine = 0, triangle, sawtooth, square, random };

    explicit Lfo (Shape s = sine, juce::int64 seed = 1) : shape (s), generator (seed) { held = nextRandom(); }

    /** The phase (0..1) at a time. */
    double phaseAt (double timeMs) const noexcept
    {
        if (timeMs == lastTime || rate == 0.0)
            return lastPhase;
        const auto period = 1000.0 / rate;
        const auto x = (phaseOffset + lastPhase) * period + std::abs (timeMs - lastTime);
        return juce::jlimit (0.0, 1.0, std::fmod (x, period) / period);
    }

    /** The wave (0..1) at a time. */
    double valueAt (double timeMs) noexcept
    {
        const auto phi = phaseAt (timeMs);
        switch (shape)
        {
            case triangle: return phi < 0.5 ? 2.0 * phi : 2.0 - 2.0 * phi;
            case sawtooth: return phi;
            case square: return phi < 0.5 ? 0.0 : 1.0;
            case random: return randomAt (phi);
            default: return (std::sin (juce::MathConstants<double>::twoPi * phi - juce::MathConstants<double>::halfPi) + 1.0) / 2.0;
        }
    }

    /** A new period from the time on, continuing from the phase there. */
    void resync (double periodMs, double timeMs) noexcept
    {
        if (periodMs <= 0.0)
            return;
        const auto phase = phaseAt (timeMs);
        rate = 1.0 / (periodMs / 1000.0);
        lastPhase = phase;
        lastTime = timeMs;
    }

    void reset (double timeMs) noexcept
    {
        lastTime = timeMs;
        lastPhase = phaseOffset = 0.0;
    }

    double getRate() const noexcept { return rate; }

private:
    Shape shape;
    juce::Random generator;
    double lastTime = 0.0, lastPhase = 0.0, phaseOffset = 0.0, rate = 0.0, held = 0.0;
    bool latched = false;

    double nextRandom() noexcept { return generator.nextInt (1000) / 1000.0; }

    /** A new value on entering the sixth tenth of each cycle. */
    double randomAt (double phi) noexcept
    {
        if ((int) std::floor (10.0 * phi) == 5)
        {
            if (! latched)
                held = nextRandom();
            latched = true;
        }
        else
            latched = false;
        return held;
    }
};

} // namespace xfx
