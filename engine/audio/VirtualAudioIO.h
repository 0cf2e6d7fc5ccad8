#pragma once

#include "ombra/AlignedAudioBuffer.h"
#include "ombra/OmbraAudioProcessor.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace marlowfen_engine
{

/** Plays one processor from the device callback: copies the device's inputs into a private
    32-byte-aligned work buffer, hands the processor that buffer in sub-blocks of a fixed size
    chosen from the sample rate, and copies the result to the device's outputs.

    The device callbacks run on the audio thread; setProcessor on the message thread. A processor
    swap takes effect at the next block boundary, and setProcessor returns once no callback holds
    the old processor any more: the caller may delete it then. */
class VirtualAudioIO : public juce::AudioIODeviceCallback
{
public:
    VirtualAudioIO (int numInputs, int numOutputs);
    ~VirtualAudioIO() override;

    /** Prepares the processor at once when a device runs, hands it to the audio thread and waits
        until a device callback that may still be using the old processor has returned (at most
        one block). Never from a device callback. */
    void setProcessor (ombra::OmbraAudioProcessor* processor);

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    /** The processor's block length for a device rate: 256 at 44.1/48 kHz, 512 at 88.2/96 kHz,
        1024 at 192 kHz, the device block at any other rate. */
    static int subBlockFor (double sampleRate, int deviceBlockSize) noexcept;

private:
    const int numInputs, numOutputs, numChannels;
    ombra::AlignedAudioBuffer work;
    juce::AudioBuffer<float> view;
    std::vector<float*> channelPointers;
    juce::MidiBuffer midi;

    std::atomic<bool> prepared { false };
    std::atomic<int> blockSize { 0 }, subBlock { 0 };
    std::atomic<double> sampleRate { 0.0 };
    std::atomic<juce::AudioIODevice*> device { nullptr }; // the running one
    std::atomic<ombra::OmbraAudioProcessor*> current { nullptr };
    std::atomic<ombra::OmbraAudioProcessor*> pending { nullptr };
    /** Device callbacks begun and ended: a callback begun before a swap was published may hold the
        old processor until it ends. */
    std::atomic<std::uint64_t> callbacksBegun { 0 }, callbacksEnded { 0 };

    /** Counts one device callback for its scope. */
    struct CallbackScope
    {
        explicit CallbackScope (VirtualAudioIO& io) noexcept : owner (io) { owner.callbacksBegun.fetch_add (1); }
        ~CallbackScope() { owner.callbacksEnded.fetch_add (1, std::memory_order_release); }
        VirtualAudioIO& owner;
    };

    int getPrepareBlockSize() const noexcept;
    void waitForCallbacksToLetGo() const noexcept;
    void copyInputs (const float* const* inputs, int numDeviceInputs, int offset, int numSamples);
    void render (ombra::OmbraAudioProcessor& processor, int numSamples);
    void renderRange (ombra::OmbraAudioProcessor& processor, int offset, int length);
    void copyOutputs (float* const* outputs, int numDeviceOutputs, int offset, int numSamples) const;

    JUCE_DECLARE_NON_COPYABLE (VirtualAudioIO)
};

} // namespace marlowfen_engine
