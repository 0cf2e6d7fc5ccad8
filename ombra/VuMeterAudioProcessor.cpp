/*
 * Turns audio blocks into level, peak and clip readings per channel without changing the audio.
 * processBlock passes each channel to processChannel, which loads that channel's atomics into
 * locals, walks the samples in chunks and stores the results once at the end, where the getters
 * pick them up. Release and holds are counted in samples, so prepareToPlay must supply a rate
 * first; until then the release factor is 1 and the hold lengths are 0.
 */
#include "ombra/VuMeterAudioProcessor.h"

#include <cmath>

namespace ombra
{

namespace vu_meter
{
constexpr float silence = 0.00001f;
constexpr auto relaxed = std::memory_order_relaxed;
} // namespace vu_meter

VuMeterAudioProcessor::VuMeterAudioProcessor (int channelCount, float releaseHalfLifeSeconds,
                                              float peakHoldSeconds, float clipHoldSeconds)
    : OmbraAudioProcessor ("VuMeter", channelCount, 0),
      numChannels (channelCount),
      releaseHalfLife (releaseHalfLifeSeconds), peakHoldTime (peakHoldSeconds), clipHoldTime (clipHoldSeconds),
      channels (std::make_unique<ChannelState[]> ((size_t) channelCount))
{
}

VuMeterAudioProcessor::~VuMeterAudioProcessor() = default;

void VuMeterAudioProcessor::prepareToPlay (double newRate, int)
{
    // An unusable rate keeps the previous settings, which are all derived from it.
    if (newRate <= 0.0 || ! std::isfinite (newRate))
        return;

    // Running peak holds are rescaled to last as long at the new rate: 24000 samples left at 48
    // kHz become 48000 at 96 kHz.
    if (sampleRate > 0.0)
        for (int c = 0; c < numChannels; ++c)
            channels[c].peakHold.store (juce::roundToInt (channels[c].peakHold.load() * newRate / sampleRate));

    sampleRate = newRate;
    // With a half-life of 0.5 s at 48 kHz this is 0.5 to the power 1/24000, so 24000 samples of
    // release halve the level.
    decayPerSample = (float) std::pow (0.5, 1.0 / (releaseHalfLife * sampleRate));
    peakHoldSamples = juce::roundToInt (sampleRate * peakHoldTime);
    clipHoldSamples = juce::roundToInt (sampleRate * clipHoldTime);
}

void VuMeterAudioProcessor::releaseResources()
{
    for (int c = 0; c < numChannels; ++c)
    {
        auto& s = channels[c];
        s.level.store (0.0f);
        s.peak.store (0.0f);
        s.peakHold.store (0);
        s.clipHold.store (0);
        s.clip.store (false);
    }
}

void VuMeterAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto n = juce::jmin (numChannels, buffer.getNumChannels());
    for (int c = 0; c < n; ++c)
        processChannel (channels[c], buffer.getReadPointer (c), buffer.getNumSamples());
}

void VuMeterAudioProcessor::processChannel (ChannelState& state, const float* samples, int numSamples) noexcept
{
    using namespace vu_meter;
    auto level = state.level.load (relaxed), peak = state.peak.load (relaxed);
    auto peakHold = state.peakHold.load (relaxed), clipHold = state.clipHold.load (relaxed);
    auto clip = state.clip.load (relaxed);
    int lastPeakOffset = 0, lastClipOffset = 0;

    for (int offset = 0; offset < numSamples; offset += chunkSize)
    {
        const auto length = juce::jmin (chunkSize, numSamples - offset);
        auto m = juce::FloatVectorOperations::findMaximum (samples + offset, length);
        m = juce::jmax (m, -juce::FloatVectorOperations::findMinimum (samples + offset, length));
        // NaN compares false with everything, so the first test alone would not catch it.
        if (m < silence || std::isnan (m))
            m = 0.0f;

        if (m > level)
            level = m;
        else
        {
            // Scaled by the chunk's own length: the last chunk of a 600-sample block decays by 88
            // samples, not 256.
            level *= std::pow (decayPerSample, (float) length);
            if (level < silence)
                level = 0.0f;
        }

        if (m > peak)
        {
            peak = m;
            peakHold = peakHoldSamples;
            lastPeakOffset = offset;
        }

        if (m >= 1.0f)
        {
            clip = true;
            clipHold = clipHoldSamples;
            lastClipOffset = offset;
        }
    }

    // A hold set in this block runs from the start of its chunk: 48000 set at offset 256 of a
    // 600-sample block leaves 47656. Without a new peak the offset is 0 and the whole block is
    // taken off.
    peakHold = juce::jmax (0, peakHold - numSamples + lastPeakOffset);
    // Once the hold is over, the peak follows the level down.
    if (peakHold == 0)
        peak = level;
    clipHold = juce::jmax (0, clipHold - numSamples + lastClipOffset);
    if (clipHold == 0)
        clip = false;

    state.level.store (level, relaxed);
    state.peak.store (peak, relaxed);
    state.peakHold.store (peakHold, relaxed);
    state.clipHold.store (clipHold, relaxed);
    state.clip.store (clip, relaxed);
}

float VuMeterAudioProcessor::getLevel (int channel) const noexcept
{
    if (channel >= 0)
        return juce::isPositiveAndBelow (channel, numChannels) ? channels[channel].level.load (vu_meter::relaxed) : 0.0f;

    float sum = 0.0f;
    for (int c = 0; c < numChannels; ++c)
        sum += channels[c].level.load (vu_meter::relaxed);
    return numChannels > 0 ? sum / (float) numChannels : 0.0f;
}

float VuMeterAudioProcessor::getPeak (int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, numChannels) ? channels[channel].peak.load (vu_meter::relaxed) : 0.0f;
}

bool VuMeterAudioProcessor::getClip (int channel) const noexcept
{
    if (channel >= 0)
        return juce::isPositiveAndBelow (channel, numChannels) && channels[channel].clip.load (vu_meter::relaxed);

    for (int c = 0; c < numChannels; ++c)
        if (channels[c].clip.load (vu_meter::relaxed))
            return true;
    return false;
}

double VuMeterAudioProcessor::toMeterScale (double x) noexcept
{
    // The negated test makes NaN read 0 as well.
    if (! (x > 0.0))
        return 0.0;

    const auto d = 20.0 * std::log10 (x);
    if (d < -70.0)
        return 0.0;

    double s;
    // Each segment starts where the one below it ends, for example 0.075 at -50 dB and 0.5 at -20
    // dB, so the reading does not jump. At 0 dB the last one gives 1, which the final factor turns
    // into 0.85.
    if (d < -60.0)      s = (d + 70.0) * 0.0025;
    else if (d < -50.0) s = (d + 60.0) * 0.005 + 0.025;
    else if (d < -40.0) s = (d + 50.0) * 0.0075 + 0.075;
    else if (d < -30.0) s = (d + 40.0) * 0.015 + 0.15;
    else if (d < -20.0) s = (d + 30.0) * 0.02 + 0.3;
    else                s = (d + 20.0) * 0.025 + 0.5;
    return 0.85 * s;
}

} // namespace ombra
