#pragma once

#include "ombra/OmbraAudioProcessor.h"

namespace ombra
{

/** One gain for every channel, applied in place; a change ramps linearly over the next block so
    it never clicks. The range is used by the normalised operations only. Setters from any thread
    take effect at the next block. */
class GainStageAudioProcessor : public OmbraAudioProcessor
{
public:
    GainStageAudioProcessor (int numChannels, float maxGain, float minGain);

    /** Stores a different gain and sends a change message. */
    void setGain (float gain);
    void resetGain() { setGain (1.0f); }
    void setNormalisedGain (float position);
    float getGain() const noexcept { return gain.load (std::memory_order_relaxed); }
    float getNormalisedGain() const noexcept;
    juce::Range<float> getGainRange() const noexcept { return { minGain, maxGain }; }
    /** The next block starts at the gain instead of ramping to it: an owner that rendered nothing
        through the stage meanwhile has no gain of its own left to ramp from. Audio thread. */
    void jumpToGain() noexcept;

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    const float maxGain, minGain;
    std::atomic<float> gain { 1.0f };
    float currentGain = 1.0f;   // audio thread
};

/** The same behaviour under the name "Volume", around an inner gain stage of range 0..2. */
class VolumeStageAudioProcessor : public OmbraAudioProcessor
{
public:
    explicit VolumeStageAudioProcessor (int numChannels);

    void setVolume (float volume);
    float getVolume() const noexcept { return stage.getGain(); }
    void jumpToVolume() noexcept { stage.jumpToGain(); }

    void prepareToPlay (double rate, int block) override { stage.prepareToPlay (rate, block); }
    void releaseResources() override { stage.releaseResources(); }
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override { stage.processBlock (buffer, midi); }

private:
    GainStageAudioProcessor stage;
};

/** Separate left and right gains driven by one balance position (0 left only, 0.5 centre,
    1 right only), each ramped over a block when it changes. */
class BalanceAudioProcessor : public OmbraAudioProcessor
{
public:
    BalanceAudioProcessor();

    /** A NaN position silences both channels. */
    void setBalance (float position);
    float getBalance() const noexcept { return balance.load (std::memory_order_relaxed); }
    /** The next block starts at the balance instead of ramping to it. Audio thread. */
    void jumpToBalance() noexcept;
    /** The position that gives a ratio of the two channel gains (right over left, or the
        inverse); ratio 1 gives 0.5. */
    static float balanceFromGainRatio (float ratio, bool ratioIsLeftOverRight);

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    std::atomic<float> leftTarget { 1.0f }, rightTarget { 1.0f }, balance { 0.5f };
    float leftCurrent = 1.0f, rightCurrent = 1.0f;   // audio thread
};

} // namespace ombra
