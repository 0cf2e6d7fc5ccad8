#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace ombra
{

/** Converts a positionable source from its own sample rate to the output rate; positions and lengths
    on this interface are output samples. Before preparation the ratio is 1. */
class PositionableResamplingAudioSource : public juce::PositionableAudioSource
{
public:
    PositionableResamplingAudioSource (juce::PositionableAudioSource* source, bool ownsSource, double sourceSampleRate);
    ~PositionableResamplingAudioSource() override;

    void prepareToPlay (int blockSize, double rate) override;
    void releaseResources() override { resampler->releaseResources(); }
    /** Audio thread. At a ratio of exactly 1 the source plays straight through, without the resampler's
        look-ahead. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    void setNextReadPosition (juce::int64 position) override;
    juce::int64 getNextReadPosition() const override;
    juce::int64 getTotalLength() const override;
    bool isLooping() const override { return source->isLooping(); }

    double getPositionSeconds() const;
    void setPositionSeconds (double seconds);

    juce::int64 sourceToOutputSamples (juce::int64 n) const noexcept { return (juce::int64) std::llround ((double) n / ratio); }
    juce::int64 outputToSourceSamples (juce::int64 n) const noexcept { return (juce::int64) std::llround ((double) n * ratio); }

    /** Changes the interpolation ratio alone, leaving positions in the prepared ratio. */
    void setResamplingRatio (double newRatio) { resampler->setResamplingRatio (newRatio); }

    static inline std::atomic<int> liveInstances { 0 };

private:
    void setSource (juce::PositionableAudioSource* newSource, double newSourceSampleRate);

    juce::PositionableAudioSource* source = nullptr;
    std::unique_ptr<juce::ResamplingAudioSource> resampler;
    double sourceSampleRate = 0;
    double sampleRate = 0;
    const bool ownsSource;
    double ratio = 1.0;

    JUCE_DECLARE_NON_COPYABLE (PositionableResamplingAudioSource)
};

} // namespace ombra
