/*
 * Steps a value towards its target in equal increments, one per call of next. The sample rate has
 * to be set before a ramp length in milliseconds, and a new length counts only from the next
 * change of target.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace xfx
{

/** Moves a value linearly to its target over a ramp of samples. Audio thread. */
class ValueSmoother
{
public:
    explicit ValueSmoother (float start = 0.0f) noexcept : current (start), target (start) {}

    void setSampleRate (float rate) noexcept { sampleRate = rate; }
    // Truncates to whole samples: 1.5 ms at 44100 Hz is 66.15, so 66.
    void setRampMs (double ms) noexcept { setRampSamples ((int) (sampleRate * 0.001 * ms)); }
    void setRampSamples (int samples) noexcept { ramp = samples > 0 ? samples : 1; }
    void setTarget (float x) noexcept
    {
        // Repeating the same target must not restart a ramp under way.
        if (x == target)
            return;
        target = x;
        remaining = ramp;
        step = (x - current) / (float) ramp;
    }
    void jump (float x) noexcept
    {
        current = target = x;
        step = 0.0f;
        remaining = 0;
    }
    float next() noexcept
    {
        if (current != target)
        {
            current += step;
            if (--remaining <= 0)
            {
                // Assigned exactly, since the summed steps can miss the target through rounding.
                current = target;
                step = 0.0f;
            }
        }
        return current;
    }
    float value() const noexcept { return current; }
    float getTarget() const noexcept { return target; }

private:
    int remaining = 0, ramp = 1;
    float sampleRate = 44100.0f, current, target, step = 0.0f;
};

} // namespace xfx
