#pragma once

#include "tests/support/AllocationGuard.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>

namespace test_support
{

/** Wraps a device callback so that its blocks run inside a real-time section of the allocation
    guard, and counts them. Attach it where the wrapped callback would go. */
class GuardedAudioCallback : public juce::AudioIODeviceCallback
{
public:
    explicit GuardedAudioCallback (juce::AudioIODeviceCallback& wrapped) : inner (wrapped) {}

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override
    {
        {
            AllocationGuard::ScopedRealTimeSection realTime;
            inner.audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, numSamples, context);
        }
        samplesRendered.fetch_add (numSamples);
    }

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override { inner.audioDeviceAboutToStart (device); }
    void audioDeviceStopped() override { inner.audioDeviceStopped(); }

    /** Any thread. */
    long long getSamplesRendered() const noexcept { return samplesRendered.load(); }

private:
    juce::AudioIODeviceCallback& inner;
    std::atomic<long long> samplesRendered { 0 };
};

} // namespace test_support
