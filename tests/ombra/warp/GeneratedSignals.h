#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace warp_test
{

/** An endless stereo test signal: a sine, a rising ramp of sample numbers, or single clicks
    at known frames. Counts the frames it has been asked for. */
class GeneratedSource : public juce::AudioSource
{
public:
    enum class Kind { sine, ramp, clicks };

    GeneratedSource (Kind k, double frequencyOrScale = 440.0, double rate = 48000.0)
        : kind (k), parameter (frequencyOrScale), sampleRate (rate) {}

    std::vector<juce::int64> clickFrames;
    juce::int64 framesPulled = 0;

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        for (int i = 0; i < info.numSamples; ++i)
        {
            const auto value = valueAt (framesPulled + i);
            for (int c = 0; c < info.buffer->getNumChannels(); ++c)
                info.buffer->setSample (c, info.startSample + i, value);
        }
        framesPulled += info.numSamples;
    }

    float valueAt (juce::int64 frame) const
    {
        switch (kind)
        {
            case Kind::sine:   return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * parameter * (double) frame / sampleRate);
            case Kind::ramp:   return (float) ((double) frame * parameter);
            case Kind::clicks: break;
        }
        return std::find (clickFrames.begin(), clickFrames.end(), frame) != clickFrames.end() ? 1.0f : 0.0f;
    }

private:
    Kind kind;
    double parameter, sampleRate;
};

/** The frequency of the strongest spectral peak of a signal (Hann window, power-of-two FFT,
    parabolic interpolation between bins). */
double peakFrequency (const std::vector<float>& signal, double sampleRate);

} // namespace warp_test
