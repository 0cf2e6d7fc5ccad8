#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>

namespace rec
{

/** A device callback that hands each block's input channels on as one audio buffer. */
class AudioSink : public juce::AudioIODeviceCallback
{
public:
    /** Audio thread: wraps the input channels, without copying, and passes them to consumeBlock. */
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override { active.store (false); }

    virtual void prepareToRecord (double sampleRate, int blockSize) { active.store (true); }
    /** Audio thread. */
    virtual void consumeBlock (const juce::AudioBuffer<float>& block) = 0;

    bool isActive() const noexcept { return active.load(); }

protected:
    std::atomic<bool> active { false };
};

} // namespace rec
