#pragma once

#include "ombra/warp/LiveInstances.h"

namespace ombra
{

/** Scales the scratch resampler's output by a gain that follows its speed, ramping linearly
    across each chunk: slow material plays quieter and a standstill is silent. Audio thread. */
class ScratchGain
{
public:
    /** A gain for a speed of 0 or more. */
    class SpeedGainFunction
    {
    public:
        virtual ~SpeedGainFunction() = default;
        virtual float gain (double speed) const = 0;
    };

    static constexpr int numFunctions = 5;

    /** 0 phono, 1 quick, 2 log, 3 low-speed-down, 4 square-root-log above 1.5; null outside. */
    static const SpeedGainFunction* getFunction (int index);

    /** Uses the function at index; an index outside the table is ignored. */
    void setFunction (int index) noexcept;

    /** Multiplies the interleaved samples by a gain moving from the current gain to the
        function's gain for speed across the frames. */
    void apply (float* samples, int frames, int channels, double speed) noexcept;

    /** True when the gain has reached the function's gain for speed and so stays constant there. */
    bool isSettledAt (double speed) const noexcept { return currentGain == function->gain (speed); }

private:
    const SpeedGainFunction* function = getFunction (0);
    double previousSpeed = 1.0, speed = 1.0;
    float currentGain = 1.0f;
    LiveInstances<ScratchGain> live;
};

} // namespace ombra
