#include "fx/audio/LoopRollUnit.h"

#include "fx/vsp/Vsp.h"

#include <cmath>

namespace audio
{

namespace loop_roll_unit
{
constexpr double captureSeconds = 12.8;
constexpr int lengthStep = 32;
} // namespace loop_roll_unit

LoopRollUnit::LoopRollUnit (int channels, bool slip) : BusUnit (channels), slipMode (slip)
{
    for (int i = 0; i < blendLength; ++i)
    {
        fadeIn[(size_t) i] = (float) std::pow ((double) i / blendLength, 0.4);
        fadeOut[(size_t) i] = 1.0f - fadeIn[(size_t) i];
    }
}

void LoopRollUnit::setLoopLength (double ms) noexcept
{
    // A length of 0 would leave the loop nothing to play: the audio thread would spin on it.
    if (ms > 0.0 && std::isfinite (ms))
        loopMs.store (ms, std::memory_order_relaxed);
}

void LoopRollUnit::prepare (const PrepareSettings& settings)
{
    sampleRate = settings.sampleRate;
    captured = position = 0;
    rolling = repeating = false;
    if (sampleRate <= 0.0)
        return;
    capture.allocate (getNumChannels(), blendLength + (int) (loop_roll_unit::captureSeconds * sampleRate));
}

void LoopRollUnit::release()
{
    sampleRate = 0.0;
    captured = position = 0;
    rolling = repeating = false;
    capture.release();
}

int LoopRollUnit::loopSamplesFor (double ms) const noexcept
{
    const auto requestedLength = (int) (sampleRate * 0.001 * ms);
    const auto longest = (capture.getNumSamples() - blendLength) / loop_roll_unit::lengthStep * loop_roll_unit::lengthStep;
    return juce::jlimit (loop_roll_unit::lengthStep, juce::jmax (loop_roll_unit::lengthStep, longest),
                         requestedLength / loop_roll_unit::lengthStep * loop_roll_unit::lengthStep);
}

void LoopRollUnit::captureBlock (const ProcessBuffer<float>& block) noexcept
{
    const auto k = juce::jmin (block.getNumSamples(), capture.getNumSamples() - captured);
    if (k <= 0)
        return;
    for (int c = 0; c < juce::jmin (block.getNumChannels(), capture.getNumChannels()); ++c)
        vsp::copyFloat (capture.getSamplePointer (c, captured), block.getChannel (c), (std::size_t) k);
    captured += k;
}

float LoopRollUnit::loopSample (int channel) const noexcept
{
    const auto* recorded = capture.getChannel (channel);
    if (position >= blendLength)
        return recorded[position];
    // What was recorded just after the loop's end fades out as the loop's start fades in.
    const auto after = loopLength + position;
    const auto outgoing = after < captured ? recorded[after] : 0.0f;
    return fadeIn[(size_t) position] * recorded[position] + fadeOut[(size_t) position] * outgoing;
}

void LoopRollUnit::process (ProcessBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    if (rolling && ! requested)
    {
        rolling = repeating = false;
        captured = position = 0;
    }
    if (! rolling && requested && capture.getNumSamples() > 0)
    {
        rolling = true;
        loopLength = loopSamplesFor (loopMs.load (std::memory_order_relaxed));
    }
    if (! rolling)
        return;

    captureBlock (buffer);
    loopLength = loopSamplesFor (loopMs.load (std::memory_order_relaxed));
    if (position >= loopLength)
        position %= loopLength;

    const auto channels = juce::jmin (buffer.getNumChannels(), capture.getNumChannels());
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        if (repeating)
            for (int c = 0; c < channels; ++c)
                buffer.getChannel (c)[i] = loopSample (c);
        // The first pass is the live input itself, recorded as it goes.
        if (++position >= loopLength)
        {
            position = 0;
            repeating = true;
        }
    }
}

} // namespace audio
