/*
 * Scales samples by a straight-line gain, with shortcuts for a constant one.
 */
#include "ombra/GainRamp.h"

namespace ombra
{

void applyGainRamp (juce::AudioBuffer<float>& buffer, int channel, float from, float to) noexcept
{
    const auto n = buffer.getNumSamples();
    if (from == to)
    {
        if (from == 0.0f)
            buffer.clear (channel, 0, n);
        else if (from != 1.0f)
            buffer.applyGain (channel, 0, n, from);
        return;
    }

    auto* samples = buffer.getWritePointer (channel);
    // The end value itself is not reached: 0 to 1 over 4 samples gives 0, 0.25, 0.5, 0.75, and the
    // next block starts at 1.
    const auto step = (to - from) / (float) n;
    for (int i = 0; i < n; ++i)
        samples[i] *= from + (float) i * step;
}

void applyGainRamp (juce::AudioBuffer<float>& buffer, float from, float to) noexcept
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        applyGainRamp (buffer, c, from, to);
}

} // namespace ombra
