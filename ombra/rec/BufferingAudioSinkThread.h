#pragma once

#include "ombra/AlignedAudioBuffer.h"
#include "ombra/rec/AudioSink.h"
#include "ombra/rec/ChannelSelection.h"
#include "ombra/rec/SampleFifo.h"

namespace rec
{

/** Carries audio from the audio thread to a writing thread: the audio thread pushes the selected
    channels of every block into a lock-free FIFO; the thread looks for a block's worth every few
    milliseconds, pulls blocks of a fixed length out of it and hands them to writeBlock. The audio
    thread never waits: not for the disk, not for the writer's copying, not for the message thread
    (it only tries the configuration lock, held briefly while channels change), and it signals
    nothing.

    When the FIFO is full, or the configuration is being changed, the block is lost and
    handleOverflow runs on the audio thread. drain, called once the thread is stopped, writes what
    is left, short of a block or not. */
class BufferingAudioSinkThread : public juce::Thread,
                                 public AudioSink
{
public:
    static constexpr int fifoChannels = ChannelSelection::maxChannels, fifoCapacity = 131072, readLength = 16384;
    /** How often the writing thread looks at the FIFO: far below the time a block of readLength lasts. */
    static constexpr int pollIntervalMs = 20;

    explicit BufferingAudioSinkThread (const juce::String& threadName);
    ~BufferingAudioSinkThread() override;

    /** Message thread: which channels of each block enter the FIFO. */
    void setInputChannels (const juce::BigInteger& mask);
    int getNumInputChannels() const;

    /** Message thread: activates the sink and empties the FIFO. */
    void prepareToRecord (double sampleRate, int blockSize) override;

    /** Audio thread. */
    void consumeBlock (const juce::AudioBuffer<float>& block) override { pushBlock (block); }
    /** Audio thread: true when the block entered the FIFO. */
    bool pushBlock (const juce::AudioBuffer<float>& block);

    /** Writes every sample still in the FIFO. Call while the thread is not running. */
    void drain();

    int getNumReady() const { return fifo.getNumReady(); }
    float getFillRatio() const { return fifo.getFillRatio(); }

protected:
    /** The writing thread (or drain's caller): one block of the selected channels. */
    virtual void writeBlock (const juce::AudioBuffer<float>& block) = 0;
    /** Audio thread: a block of that many samples was lost. Must neither allocate nor lock. */
    virtual void handleOverflow (int numSamples) = 0;
    /** Audio thread: whether blocks are taken at all now. */
    virtual bool isAcceptingBlocks() const { return true; }

    void run() override;

    std::atomic<bool> started { false };

private:
    // readLock: held by the reader while it uses the FIFO and readBuffer, and by reconfiguration;
    // configLock: reconfiguration against the audio thread, which only tries it. Order: readLock,
    // then configLock. The FIFO itself needs no lock between its one writer and one reader.
    juce::CriticalSection readLock;
    juce::SpinLock configLock;
    SampleFifo fifo;
    ChannelSelection selection;
    ombra::AlignedAudioBuffer readBuffer;

    /** Under readLock: reads up to limit samples into readBuffer, at least minimum; 0 when fewer are ready. */
    int readFromFifo (int minimum, int limit);
    /** Reads and writes one block of at least minimum samples; false when fewer were ready. */
    bool readAndWrite (int minimum);
    void writeRead (int numSamples);
};

} // namespace rec
