/*
 * Turns a playing speed into a gain by the chosen curve and ramps the samples towards it, carrying
 * the gain reached from one chunk to the next so that no step is heard between them.
 */
#include "fx/audio/ScratchGain.h"

#include <cmath>

namespace audio
{

float ScratchGain::gainFor (int index, double s) noexcept
{
    switch (index)
    {
        case quick: return s > 0.1 ? 1.0f : (float) (s / 0.1);
        case logarithmic: return (float) (std::log (9.0 * s + 1.0) / std::log (10.0));
        // Cubic below 0.1: a speed of 0.05 gives 0.125, where the quick curve gives 0.5.
        case lowSpeedDown: return s > 0.1 ? 1.0f : (float) (s * s * s / 0.001);
        case hiSqrtLogLowLin:
        {
            if (s <= 1.5)
                return (float) s;
            const auto e = juce::MathConstants<double>::euler, base = std::log (1.6);
            // Continuous at 1.5, where the root term equals its own offset.
            return (float) (std::sqrt (std::log (e - 1.5 + s) / base) + 1.5 - std::sqrt (std::log (e) / base));
        }
        // The two lines meet at speed 1 with gain 1; speed 2 gives 1.3238.
        default: return s <= 1.0 ? (float) s : (float) (0.3238 * s + 0.6762);
    }
}

void ScratchGain::setFunction (int index) noexcept
{
    if (juce::isPositiveAndBelow (index, (int) numFunctions))
        function = index;
}

void ScratchGain::apply (ProcessBuffer<float>& out, int offset, int n, double speed) noexcept
{
    const auto target = gainFor (function, speed);
    if (n <= 0 || (target == gain && gain == 1.0f))
        return;
    // The ramp stops one step short of the target, which the next chunk's first sample then takes.
    const auto step = (target - gain) / (float) n;
    for (int c = 0; c < out.getNumChannels(); ++c)
    {
        auto* samples = out.getChannel (c) + offset;
        for (int k = 0; k < n; ++k)
            samples[k] *= gain + (float) k * step;
    }
    gain = std::abs (target) < 1e-24f ? 0.0f : target;
}

} // namespace audio
