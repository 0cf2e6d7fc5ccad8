#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A phase that runs from 0 to 1 once per period, from a start time on. */
struct PeriodicAnimation
{
    double startTime = 0.0; ///< milliseconds of the millisecond counter
    double startPhase = 0.0;
    double phaseOffset = 0.0;
    double frequency = 0.0; ///< Hz

    /** The start phase before the start time or without a frequency, else the phase at t (ms). */
    double getPhase (double t) const
    {
        if (t < startTime || frequency == 0.0)
            return startPhase;

        const auto period = 1000.0 / frequency;
        return juce::jlimit (0.0, 1.0, std::fmod ((phaseOffset + startPhase) * period + (t - startTime), period) / period);
    }
};

} // namespace maquillage
