/*
 * Applies gain, volume and balance with the same handover: setters store atomic targets, and
 * processBlock ramps from the gain the last block ended on to the target, then remembers it. Those
 * remembered gains belong to the audio thread, and the jump methods overwrite them to skip a ramp.
 * Setters return early or stay silent when the value is unchanged.
 */
#include "ombra/GainStageAudioProcessor.h"

#include "ombra/GainRamp.h"

#include <cmath>

namespace ombra
{

GainStageAudioProcessor::GainStageAudioProcessor (int numChannels, float maximum, float minimum)
    : OmbraAudioProcessor ("Gain", numChannels, numChannels), maxGain (maximum), minGain (minimum)
{
}

void GainStageAudioProcessor::setGain (float newGain)
{
    if (gain.exchange (newGain) != newGain)
        sendChangeMessage();
}

void GainStageAudioProcessor::setNormalisedGain (float position)
{
    setGain (minGain + (maxGain - minGain) * position);
}

float GainStageAudioProcessor::getNormalisedGain() const noexcept
{
    // A range of zero width would divide by zero, so it reports 0. In the range 0 to 2, gain 1
    // gives 0.5.
    return maxGain != minGain ? (getGain() - minGain) / (maxGain - minGain) : 0.0f;
}

void GainStageAudioProcessor::jumpToGain() noexcept
{
    const auto target = getGain();
    currentGain = std::isfinite (target) ? target : 0.0f;
}

void GainStageAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    auto target = getGain();
    // A NaN or infinite gain plays as silence; kept in currentGain, it would also spoil the next
    // ramp.
    if (! std::isfinite (target))
        target = 0.0f;

    // Both ends must be silent: going from 1 to 0 ramps for one block, and clearing starts with
    // the one after.
    if (! (target > 0.0f) && ! (currentGain > 0.0f))
    {
        if (! buffer.hasBeenCleared())
            buffer.clear();
        return;
    }

    if (! (target == 1.0f && currentGain == 1.0f) && ! buffer.hasBeenCleared())
        applyGainRamp (buffer, currentGain, target);
    currentGain = target;
}

VolumeStageAudioProcessor::VolumeStageAudioProcessor (int numChannels)
    : OmbraAudioProcessor ("Volume", numChannels, numChannels), stage (numChannels, 2.0f, 0.0f)
{
}

void VolumeStageAudioProcessor::setVolume (float volume)
{
    if (volume == stage.getGain())
        return;
    stage.setGain (volume);
    // The inner stage broadcasts only to its own listeners, so this object sends its own message.
    sendChangeMessage();
}

BalanceAudioProcessor::BalanceAudioProcessor()
    : OmbraAudioProcessor ("Balance", 2, 2)
{
}

void BalanceAudioProcessor::setBalance (float x)
{
    if (x == balance.load())
        return;

    // Position 0.25 gives left 1 and right 0.5. The jmax calls stop positions outside 0 to 1 from
    // producing a negative gain.
    float left = 0.0f, right = 0.0f;
    if (x == 0.5f)
        left = right = 1.0f;
    else if (x < 0.5f)
        left = 1.0f, right = juce::jmax (0.0f, 2.0f * x);
    else if (x > 0.5f)
        left = juce::jmax (0.0f, 1.0f - (x - 0.5f) * 2.0f), right = 1.0f;

    leftTarget.store (left);
    rightTarget.store (right);
    balance.store (x);
    sendChangeMessage();
}

// Inverts setBalance: right over left of 0.5 gives 0.25, and of 2 gives 0.75.
float BalanceAudioProcessor::balanceFromGainRatio (float ratio, bool ratioIsLeftOverRight)
{
    if (ratio == 1.0f)
        return 0.5f;
    if (ratioIsLeftOverRight)
        return ratio == 0.0f ? 1.0f : ratio < 1.0f ? 1.0f - ratio / 2.0f : 0.5f / ratio;
    return ratio == 0.0f ? 0.0f : ratio < 1.0f ? ratio / 2.0f : 1.0f - 1.0f / (2.0f * ratio);
}

void BalanceAudioProcessor::jumpToBalance() noexcept
{
    leftCurrent = leftTarget.load();
    rightCurrent = rightTarget.load();
}

void BalanceAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const float targets[] = { leftTarget.load(), rightTarget.load() };
    float* currents[] = { &leftCurrent, &rightCurrent };
    for (int c = 0; c < juce::jmin (2, buffer.getNumChannels()); ++c)
    {
        if (*currents[c] != 1.0f || targets[c] != 1.0f)
            applyGainRamp (buffer, c, *currents[c], targets[c]);
        *currents[c] = targets[c];
    }
}

} // namespace ombra
