#pragma once

#include "base/core/AutoResetEvent.h"
#include "engine/audio/AsioSampleConverter.h"
#include "platform/asio/AsioDriver.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace pace
{

/** One ASIO driver as a JUCE audio device: it loads the driver, creates its buffers, converts its
    samples to and from float channels around the audio callback, and recovers from the driver's
    reset, resync and rate-change notifications (timers on the message thread reopen or restart
    it, silencing the output meanwhile).

    The driver's callbacks reach the one device that was constructed last. The JUCE operations
    run on the message thread. */
class AsioAudioIODevice : public juce::AudioIODevice,
                          private juce::MultiTimer
{
public:
    static constexpr int maxChannels = 64;
    static constexpr int maxClockSources = 16;

    /** Probes the driver: loads it, reads its buffer sizes and rates, and unloads it. */
    explicit AsioAudioIODevice (const juce::String& driverName);
    ~AsioAudioIODevice() override;

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override { return sampleRates; }
    juce::Array<int> getAvailableBufferSizes() override { return bufferSizes; }
    int getDefaultBufferSize() override { return (int) preferredSize; }
    int getCurrentBufferSizeSamples() override { return currentBufferSize; }
    double getCurrentSampleRate() override { return currentRate.load(); }
    int getCurrentBitDepth() override { return bitDepth; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    int getInputLatencyInSamples() override { return (int) inputLatency; }
    int getOutputLatencyInSamples() override { return (int) outputLatency; }
    juce::String getLastError() override { return lastError; }

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override { return (deviceState.load() & openBit) != 0; }
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override { return (deviceState.load() & startedBit) != 0 && callback != nullptr; }

    bool hasControlPanel() const override { return true; }
    bool showControlPanel() override;

    /** Silences the output and reopens the device a second later (or eight buffers after the
        driver's last buffer switch). Any thread. */
    void resetRequest();

    /** The text of an ASIO error code; empty for any code without one, 0 included. */
    static juce::String errorText (platform::asio::Error code);

    static inline std::atomic<int> liveInstances { 0 };

private:
    // Device state bits.
    static constexpr int usableBit = 0x10, openBit = 0x40, startedBit = 0x80;
    // Reset and rate state bits (1 when idle; the rate state is 16 while the callback runs).
    static constexpr int requestedBit = 2, dueBit = 4, runningBit = 8, idle = 1, callbackEnabled = 16;
    // Callback flag bits.
    static constexpr int renderSilence = 2, silenceRendered = 4, stopRequested = 0x10,
                         stopAcknowledged = 0x20, resync = 0x100;
    enum TimerId { deviceResetAfterSilence, deviceReset, rateChange };

    struct Channel
    {
        bool active = false;
        int bufferIndex = -1;
        platform::asio::ChannelInfo info;
        AsioSampleConverter converter;
    };

    const juce::String driverName;
    juce::String lastError;
    std::unique_ptr<platform::asio::Driver> driver;

    juce::Array<int> bufferSizes;
    long minimumSize = 0, maximumSize = 0, preferredSize = 0, granularity = 0;
    juce::Array<double> sampleRates;
    std::atomic<double> currentRate { 0.0 };
    int currentBufferSize = 0;

    juce::BigInteger activeInputs, activeOutputs, requestedInputs, requestedOutputs;
    int numInputs = 0, numOutputs = 0;   // the hardware's, at most 64 each
    std::array<Channel, 2 * maxChannels> channels;   // inputs, then outputs
    std::vector<platform::asio::BufferInfo> bufferInfos;
    std::unique_ptr<float[]> floatBlock;   // over-allocated so the channels start on 32 bytes
    size_t floatBlockFloats = 0;
    std::vector<float*> floatInputs, floatOutputs;
    long inputLatency = 0, outputLatency = 0;
    int bitDepth = 0;
    std::array<platform::asio::ClockSource, maxClockSources> clockSources;
    long numClockSources = 0;
    bool outputReadySupported = false;
    platform::asio::TimeInfo timeInfo;

    std::atomic<juce::AudioIODeviceCallback*> callback { nullptr };
    std::atomic<int> deviceState { idle }, resetState { idle }, rateState { idle }, callbackFlags { 0 };
    std::mutex callbackLock, rateLock;
    core::AutoResetEvent stopEvent;

    /** Loads and starts the driver; with the probe's wording, the driver's own message is kept. */
    bool loadDriver (bool withDriverMessage);
    void unloadDriver();
    bool readBufferSizes();
    bool readSampleRates();
    juce::String fail (platform::asio::Error code);
    juce::String openDriverChannels (const juce::BigInteger& inputs, const juce::BigInteger& outputs);
    juce::String setUpChannels();
    bool allocateFloatChannels();
    void releaseBuffers();
    juce::StringArray channelNames (bool inputs) const;

    void timerCallback (int timerId) override;
    void resetStep();
    void rateStep();

    /** Driver thread. */
    void bufferSwitchTimeInfo (const platform::asio::TimeInfo& info, long bufferIndex);
    void bufferSwitch (long bufferIndex);
    /** Any thread. */
    long asioMessage (long selector, long value);
    void sampleRateDidChange (double rate);

    // The functions handed to the driver: each forwards to the current device, if any.
    static void onBufferSwitch (long bufferIndex, bool directProcess);
    static void onSampleRateDidChange (double rate);
    static long onAsioMessage (long selector, long value, void* message, double* opt);
    static platform::asio::TimeInfo* onBufferSwitchTimeInfo (platform::asio::TimeInfo* info, long bufferIndex, bool directProcess);
    static std::atomic<AsioAudioIODevice*> current;
};

} // namespace pace
