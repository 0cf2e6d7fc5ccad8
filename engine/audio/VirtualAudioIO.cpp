#include "engine/audio/VirtualAudioIO.h"

#include "ombra/DeviceLockedPrepare.h"

#include <thread>

namespace marlowfen_engine
{

namespace virtual_audio_io
{
void zeroOutputs (float* const* outputs, int numOutputs, int numSamples) noexcept
{
    for (int i = 0; i < numOutputs; ++i)
        if (outputs[i] != nullptr)
            juce::FloatVectorOperations::clear (outputs[i], numSamples);
}
} // namespace virtual_audio_io

VirtualAudioIO::VirtualAudioIO (int inputs, int outputs)
    : numInputs (inputs), numOutputs (outputs), numChannels (juce::jmax (inputs, outputs)),
      view (nullptr, 0, 0), channelPointers ((size_t) juce::jmax (1, numChannels), nullptr)
{
    midi.ensureSize (0);
}

VirtualAudioIO::~VirtualAudioIO() = default;

int VirtualAudioIO::subBlockFor (double rate, int deviceBlockSize) noexcept
{
    switch ((int) rate)
    {
        case 44100: case 48000: return 256;
        case 88200: case 96000: return 512;
        case 192000:            return 1024;
        default:                return deviceBlockSize;
    }
}

int VirtualAudioIO::getPrepareBlockSize() const noexcept
{
    return juce::jmin (blockSize.load(), 2 * subBlock.load());
}

void VirtualAudioIO::setProcessor (ombra::OmbraAudioProcessor* processor)
{
    if (processor != nullptr && prepared.load())
        processor->prepareToPlay (sampleRate.load(), getPrepareBlockSize());
    // Sequentially consistent, as the callback's count and its read of pending: a callback either
    // reads the new processor or was counted before the wait below looks.
    pending.store (processor);
    waitForCallbacksToLetGo();
    // The stop notification releases what the callbacks took last; the old processor may be gone.
    current.store (processor);
}

void VirtualAudioIO::waitForCallbacksToLetGo() const noexcept
{
    const auto begun = callbacksBegun.load();
    while (callbacksEnded.load (std::memory_order_acquire) < begun)
        std::this_thread::yield();
}

void VirtualAudioIO::audioDeviceAboutToStart (juce::AudioIODevice* starting)
{
    const CallbackScope scope (*this);
    device = starting;
    if (starting == nullptr)
        return;

    blockSize = starting->getCurrentBufferSizeSamples();
    sampleRate = starting->getCurrentSampleRate();
    subBlock = juce::jmax (1, subBlockFor (sampleRate, blockSize));
    if (work.getNumSamples() != 2 * blockSize || work.getNumChannels() != numChannels)
        work.setSize (numChannels, 2 * blockSize, false, true);

    // The device manager calls this inside its callback lock: the device waits for the prepares.
    const ombra::DeviceLockedPrepare deviceWaits;
    auto* playing = current.load();
    auto* next = pending.load();
    if (playing != nullptr)
        playing->prepareToPlay (sampleRate, getPrepareBlockSize());
    if (next != nullptr && next != playing)
        next->prepareToPlay (sampleRate, getPrepareBlockSize());
    prepared = true;
}

void VirtualAudioIO::audioDeviceStopped()
{
    const CallbackScope scope (*this);
    device = nullptr;
    auto* playing = current.load();
    auto* next = pending.load();
    if (playing != nullptr)
        playing->releaseResources();
    if (next != nullptr && next != playing)
        next->releaseResources();
    prepared = false;
}

void VirtualAudioIO::audioDeviceIOCallbackWithContext (const float* const* inputs, int numDeviceInputs,
                                                       float* const* outputs, int numDeviceOutputs, int numSamples,
                                                       const juce::AudioIODeviceCallbackContext&)
{
    const CallbackScope scope (*this);
    auto* processor = pending.load();
    current.store (processor, std::memory_order_relaxed);
    if (processor == nullptr || numSamples <= 0)
    {
        virtual_audio_io::zeroOutputs (outputs, numDeviceOutputs, juce::jmax (0, numSamples));
        return;
    }
    // Asked every block: a JACK server reports the latency from the output's connections, which
    // change while the device runs; inside the process callback the answer never waits.
    if (auto* running = device.load())
        processor->setDeviceOutputLatency (running->getOutputLatencyInSamples());

    // A device may hand over longer blocks than it announced (a JACK server whose period grew
    // while playing): they are played in pieces of the announced size, which the work buffer and
    // the processors were prepared for, so nothing is reallocated here.
    const auto announced = blockSize.load (std::memory_order_relaxed);
    const auto piece = announced > 0 ? announced : numSamples;
    for (int offset = 0; offset < numSamples; offset += piece)
    {
        const auto length = juce::jmin (piece, numSamples - offset);
        work.setSize (numChannels, length, false, false, true);
        copyInputs (inputs, numDeviceInputs, offset, length);
        render (*processor, length);
        copyOutputs (outputs, numDeviceOutputs, offset, length);
    }
}

void VirtualAudioIO::copyInputs (const float* const* inputs, int numDeviceInputs, int offset, int numSamples)
{
    auto& buffer = work.getBuffer();
    int filled = 0;
    for (int i = 0; i < numDeviceInputs && filled < numInputs; ++i)
        if (inputs[i] != nullptr)
            buffer.copyFrom (filled++, 0, inputs[i] + offset, numSamples);

    for (int c = filled; c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);
}

void VirtualAudioIO::render (ombra::OmbraAudioProcessor& processor, int numSamples)
{
    const auto size = juce::jmax (1, subBlock.load (std::memory_order_relaxed));
    int offset = 0, remaining = numSamples;
    while (remaining >= 2 * size)
    {
        renderRange (processor, offset, size);
        remaining -= size;
        offset += size;
    }
    if (remaining > 0)
        renderRange (processor, offset, remaining);
}

void VirtualAudioIO::renderRange (ombra::OmbraAudioProcessor& processor, int offset, int length)
{
    auto& buffer = work.getBuffer();
    for (int c = 0; c < numChannels; ++c)
        channelPointers[(size_t) c] = buffer.getWritePointer (c, offset);
    view.setDataToReferTo (channelPointers.data(), numChannels, length);
    midi.clear();
    processor.processBlock (view, midi);
}

void VirtualAudioIO::copyOutputs (float* const* outputs, int numDeviceOutputs, int offset, int numSamples) const
{
    const auto& buffer = work.getBuffer();
    int written = 0;
    for (int i = 0; i < numDeviceOutputs; ++i)
    {
        if (outputs[i] == nullptr)
            continue;
        if (written < numOutputs)
            juce::FloatVectorOperations::copy (outputs[i] + offset, buffer.getReadPointer (written++), numSamples);
        else
            juce::FloatVectorOperations::clear (outputs[i] + offset, numSamples);
    }
}

} // namespace marlowfen_engine
