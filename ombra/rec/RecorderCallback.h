#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>

namespace rec
{

class RecorderThread;

/** The recorder's tap on the audio graph: the session calls it once per audio block with its
    output as input. It hands every block, however small and however many arrive within a
    millisecond, to the recording thread's sink, and counts the samples taken while the recording
    is not paused, for the elapsed time. */
class RecorderCallback : public juce::AudioIODeviceCallback
{
public:
    /** Creates the recording thread when needed. */
    RecorderCallback();
    ~RecorderCallback() override;

    /** Audio thread. */
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    /** Message thread, before a start: activates the sink; the sample rate comes from the thread's. */
    void prepareToRecord (double sampleRate, int blockSize);

    /** Any thread. */
    int getElapsedSeconds() const;
    double getElapsedMilliseconds() const;
    juce::int64 getSamplesCounted() const noexcept { return samplesCounted.load(); }
    /** Changes with every preparation: a new take begins. Any thread. */
    std::uint32_t getTakeSerial() const noexcept { return takeSerial.load (std::memory_order_acquire); }

    static inline std::atomic<int> liveInstances { 0 };

private:
    RecorderThread& thread;
    std::atomic<juce::int64> samplesCounted { 0 };
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<std::uint32_t> takeSerial { 0 };

    void restartCount();
};

} // namespace rec
