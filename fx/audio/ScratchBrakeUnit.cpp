/*
 * Owns the ring and the scratch processor that reads it: prepare sizes and connects both, and
 * derived units decide when to record and when to call renderFromRing.
 */
#include "fx/audio/ScratchBrakeUnit.h"

#include <cmath>

namespace audio
{

ScratchBrakeUnit::ScratchBrakeUnit (int channels, double ms, bool reverseRing) : BusUnit (channels), ringMs (ms), reverse (reverseRing)
{
}

void ScratchBrakeUnit::setBrakeTime (double ms) noexcept
{
    if (std::isfinite (ms) && ms >= 0.0)
        brakeMs.store (ms, std::memory_order_relaxed);
}

void ScratchBrakeUnit::prepare (const PrepareSettings& settings)
{
    // Releasing first leaves the unit idle, with a rate of 0, if the new rate is unusable.
    release();
    sampleRate = settings.sampleRate;
    if (sampleRate <= 0.0)
        return;
    const auto channels = juce::jmin (getNumChannels(), ScratchResampler::maxChannels);
    ring.setSize (channels, (int) (sampleRate * 0.001 * ringMs));
    ring.setReverseMode (reverse);
    scratch.setup (channels, ring, sampleRate);
    scratch.setSpeed (getRestingSpeed(), 0.0);
}

void ScratchBrakeUnit::release()
{
    sampleRate = 0.0;
    braking = false;
    scratch.release();
    ring.release();
}

void ScratchBrakeUnit::renderFromRing (ProcessBuffer<float>& buffer, int available) noexcept
{
    auto view = buffer;
    // A block of 512 needs 528 readable frames; with fewer, rendering starts 16 samples in, or not
    // at all for a shorter block.
    if (available < view.getNumSamples() + guardSamples)
        view.advance (juce::jmin (guardSamples, view.getNumSamples()));
    scratch.setRampTimes (getBrakeTime());
    scratch.process (view, view.getNumSamples());
}

} // namespace audio
