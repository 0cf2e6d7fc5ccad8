/*
 * Answers JUCE's questions about an audio device from two numbers, with no hardware or thread
 * behind them. Since start ignores the callback it is given, a test has to call that callback
 * itself.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace engine_tests
{

/** A device that only reports a rate and a block size, so callbacks can be driven by hand. */
class FakeAudioDevice : public juce::AudioIODevice
{
public:
    FakeAudioDevice (double rate, int block) : AudioIODevice ("Fake", "Fake"), sampleRate (rate), blockSize (block) {}

    juce::StringArray getOutputChannelNames() override { return { "1", "2" }; }
    juce::StringArray getInputChannelNames() override { return { "1", "2" }; }
    juce::Array<double> getAvailableSampleRates() override { return { sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { blockSize }; }
    int getDefaultBufferSize() override { return blockSize; }
    // The requested channels, rate and block size are ignored; the constructor's values stand.
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    // True from construction on, whatever open and close are called with or in which order;
    // isPlaying likewise ignores start and stop.
    bool isOpen() override { return true; }
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    // A bit mask, not a count: 3 sets bits 0 and 1, matching the two channel names.
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 3; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    // Read at each query, so a changed value shows in the next answer.
    double sampleRate;
    int blockSize;
};

} // namespace engine_tests
