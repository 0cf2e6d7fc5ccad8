/*
 * Scales a block by a gain that closes in on its target step by step. process picks the target (1
 * while bypassed) and works out the next gain and the ramp length, then applyStep ramps from the
 * old gain and holds the new one for the rest. currentGain carries the glide from block to block.
 */
#include "fx/audio/GainUnit.h"

#include "fx/vsp/Vsp.h"

#include <cmath>

namespace audio
{

namespace gain_unit
{
/** Multiplies by a constant, skipping the work for 1 and zeroing for 0. */
void multiply (float* data, float gain, int n) noexcept
{
    if (gain == 1.0f || n <= 0)
        return;
    if (gain == 0.0f)
        vsp::zeroFloat (data, (std::size_t) n);
    else
        vsp::scaleFloatInPlace (data, gain, (std::size_t) n);
}

void ramp (float* data, double from, double to, int n) noexcept
{
    if ((float) from == (float) to)
    {
        multiply (data, (float) from, n);
        return;
    }
    // The last factor is one step short of to, which the samples after the ramp then use. n must
    // not be 0: applyStep calls this only for a positive length.
    const auto step = (to - from) / n;
    for (int i = 0; i < n; ++i)
        data[i] *= (float) (from + step * i);
}
} // namespace gain_unit

void GainUnit::prepare (const PrepareSettings& settings)
{
    // A quarter of the way per block, whatever the block size.
    const auto n = juce::jmax (1, settings.maximumBlockSize);
    // The quotient is at least 1, so the inner minimum gives 1 and the factor is 0.25. Until
    // prepare has run it is 1, which takes the whole step in one block.
    rampFactor = 1.0 / (4.0 * juce::jmin (1.0, (double) n / juce::jmin (n, 512)));
}

void GainUnit::process (ProcessBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    const auto isBypassed = bypassed.load (std::memory_order_relaxed);
    if (isBypassed && currentGain == 1.0)
        return;
    const auto target = isBypassed ? 1.0 : targetGain.load (std::memory_order_relaxed);
    const auto n = buffer.getNumSamples();
    if (target == currentGain)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            gain_unit::multiply (buffer.getChannel (c), (float) currentGain, n);
        return;
    }
    const auto newGain = currentGain + (target - currentGain) * rampFactor;
    // From 1 towards 0 with 512 samples, the new gain is 0.75 and the ramp 1 * 512 * 0.25 = 128
    // samples; the next block goes on to 0.5625 over 96.
    const auto rampLength = juce::jmin (n, (int) (std::abs (target - currentGain) * n * rampFactor));
    applyStep (buffer, newGain, rampLength);
    // applyStep reads the old gain as the ramp's start, so this has to come after it.
    currentGain = newGain;
}

void GainUnit::applyStep (ProcessBuffer<float>& buffer, double newGain, int rampLength) const noexcept
{
    const auto n = buffer.getNumSamples();
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* data = buffer.getChannel (c);
        if (rampLength > 0 && ! buffer.isClear())
            gain_unit::ramp (data, currentGain, newGain, rampLength);
        if (n - rampLength > 0 && newGain != 1.0)
            gain_unit::multiply (data + rampLength, (float) newGain, n - rampLength);
    }
}

} // namespace audio
