#pragma once

#include "ombra/OmbraAudioProcessor.h"

#include <memory>

namespace ombra
{

/** Measures the blocks it is given (instant attack, exponential release, held peak and clip
    flags) and leaves them unchanged. The audio thread writes the readings; any thread reads them,
    and a reading may mix two consecutive blocks. */
class VuMeterAudioProcessor : public OmbraAudioProcessor
{
public:
    VuMeterAudioProcessor (int numChannels, float releaseHalfLifeSeconds, float peakHoldSeconds, float clipHoldSeconds);
    ~VuMeterAudioProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** A channel's level, or for -1 the mean of all channels. Any thread. */
    float getLevel (int channel) const noexcept;
    float getPeak (int channel) const noexcept;
    /** A channel's clip flag, or for -1 whether any channel clips. Any thread. */
    bool getClip (int channel) const noexcept;

    /** A linear level on the 0..1 scale of every meter the user sees (0 dB reads 0.85). */
    static double toMeterScale (double level) noexcept;

    /** Chunk over which the meter takes one maximum and applies its release. */
    static constexpr int chunkSize = 256;

private:
    struct ChannelState
    {
        std::atomic<float> level { 0.0f }, peak { 0.0f };
        std::atomic<int> peakHold { 0 }, clipHold { 0 };
        std::atomic<bool> clip { false };
    };

    const int numChannels;
    const float releaseHalfLife, peakHoldTime, clipHoldTime;
    float decayPerSample = 1.0f;
    int peakHoldSamples = 0, clipHoldSamples = 0;
    double sampleRate = 0.0;
    std::unique_ptr<ChannelState[]> channels;

    void processChannel (ChannelState& state, const float* samples, int numSamples) noexcept;
};

} // namespace ombra
