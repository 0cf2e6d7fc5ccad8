#pragma once

#include "ombra/sources/ReversibleAudioSource.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace ombra
{

/** The top of a pad's chain: starts and stops the source below with optional short fades, applies
    the pad's gain with a ramp over each block, and sends a change message whenever the audio thread
    reaches the started or stopped state. Positions on this interface are output-rate samples; with a
    source sample rate of 0 nothing is resampled. */
class ReversibleAudioTransportSource : public ReversibleAudioSource, public juce::ChangeBroadcaster
{
public:
    static constexpr int fadeLength = 256;

    /** The source is not owned and may be null. */
    ReversibleAudioTransportSource (ReversibleAudioSource* source, double sourceSampleRate);
    ~ReversibleAudioTransportSource() override;

    void prepareToPlay (int blockSize, double rate) override;
    void releaseResources() override;
    /** Audio thread. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    void setNextReadPosition (juce::int64 position) override;
    juce::int64 getNextReadPosition() const override;
    juce::int64 getTotalLength() const override;
    bool isLooping() const override;
    bool isReversed() const override;
    void setReversed (bool shouldBeReversed) override;

    /** These four are plain requests that the audio thread reads at its next block; the pad calls
        them on the message thread, or on the audio thread when a quantised action fires. */
    void start (bool fadeIn);
    void stop (bool fadeOut);
    void setGain (float newGain) { gain = newGain; }

    void setPositionMs (double ms);
    double getCurrentPositionMs() const;

    static inline std::atomic<int> liveInstances { 0 };

private:
    void setSource (ReversibleAudioSource* newSource, double newSourceSampleRate);
    double outputPerSourceSample() const;
    void renderFadeOut (const juce::AudioSourceChannelInfo& info);
    void applyGain (const juce::AudioSourceChannelInfo& info);

    ReversibleAudioSource* source = nullptr;
    std::unique_ptr<juce::ResamplingAudioSource> resampler;
    juce::AudioSource* master = nullptr;
    std::atomic<float> gain { 1.0f };
    float lastGain = 1.0f;
    std::atomic<bool> playing { false };
    bool stopped = true;
    double sourceSampleRate = 0;
    double sampleRate = 0;
    std::atomic<bool> fadeInOnStart { false }, fadeOutOnStop { false };
    std::atomic<bool> reversed { false };

    JUCE_DECLARE_NON_COPYABLE (ReversibleAudioTransportSource)
};

} // namespace ombra
