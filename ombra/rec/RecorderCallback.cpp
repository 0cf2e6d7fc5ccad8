#include "ombra/rec/RecorderCallback.h"

#include "ombra/rec/RecorderThread.h"

#include <cmath>

namespace rec
{

RecorderCallback::RecorderCallback() : thread (RecorderThread::getInstance())
{
    ++liveInstances;
}

RecorderCallback::~RecorderCallback()
{
    --liveInstances;
}

void RecorderCallback::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const*, int,
                                                         int numSamples, const juce::AudioIODeviceCallbackContext&)
{
    const juce::AudioBuffer<float> block (const_cast<float* const*> (inputs), numInputs, numSamples);
    if (thread.pushBlock (block) && ! thread.isPaused())
        samplesCounted.fetch_add (numSamples);
}

void RecorderCallback::restartCount()
{
    sampleRate = thread.getSampleRate();
    samplesCounted = 0;
    takeSerial.fetch_add (1, std::memory_order_release);
}

void RecorderCallback::prepareToRecord (double, int blockSize)
{
    thread.prepareToRecord (thread.getSampleRate(), blockSize);
    restartCount();
}

void RecorderCallback::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    if (device == nullptr)
    {
        audioDeviceStopped();
        return;
    }
    thread.audioDeviceAboutToStart (device);
    restartCount();
}

void RecorderCallback::audioDeviceStopped()
{
    thread.audioDeviceStopped();
}

int RecorderCallback::getElapsedSeconds() const
{
    return (int) std::nearbyint (getElapsedMilliseconds() / 1000.0);
}

double RecorderCallback::getElapsedMilliseconds() const
{
    const auto rate = sampleRate.load();
    return rate > 0.0 ? (double) samplesCounted.load() / rate * 1000.0 : 0.0;
}

} // namespace rec
