/*
 * Adapts the device's callbacks to prepareToRecord and consumeBlock.
 */
#include "ombra/rec/AudioSink.h"

namespace rec
{

void AudioSink::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const*, int,
                                                  int numSamples, const juce::AudioIODeviceCallbackContext&)
{
    // The cast only suits the buffer's constructor. The buffer refers to the device's own memory,
    // so consumeBlock must copy whatever it keeps.
    const juce::AudioBuffer<float> block (const_cast<float* const*> (inputs), numInputs, numSamples);
    consumeBlock (block);
}

void AudioSink::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    prepareToRecord (device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples());
}

} // namespace rec
