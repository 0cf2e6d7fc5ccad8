#pragma once

#include "ombra/AlignedAudioBuffer.h"
#include "ombra/rec/AudioSink.h"
#include "ombra/rec/ChannelSelection.h"
#include "ombra/rec/SampleFifo.h"

namespace rec
{

/** Carries audio from the audio thread to a writing thread: the audio thread pushes the selected
    channels of every block into a FIFO; the thread pulls blocks of a fixed length out of it and
    hands them to writeBlock. The audio thread never waits for the disk: it copies samples and
    wakes the thread.

    When the FIFO is full the block is lost and handleOverflow runs on the audio thread. drain,
    called once the thread is stopped, writes what is left, short of a block or not. */
class BufferingAudioSinkThread : public juce::Thread,
                                 public AudioSink
{
public:
    static constexpr int fifoChannels = ChannelSelection::maxChannels, fifoCapacity = 131072, readLength = 16384;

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
    /** Audio thread: a block did not fit into the FIFO. */
    virtual void handleOverflow() = 0;
    /** Audio thread, under the sink's lock: whether blocks are taken at all now. */
    virtual bool isAcceptingBlocks() const { return true; }

    void run() override;

    std::atomic<bool> started { false };

private:
    // readLock: held by the reader while it uses readBuffer, and by reconfiguration; lock: the
    // hand-over with the audio thread. Order: readLock, then lock.
    juce::CriticalSection readLock, lock;
    SampleFifo fifo;
    ChannelSelection selection;
    ombra::AlignedAudioBuffer readBuffer;

    /** Under the lock: reads up to limit samples into readBuffer, at least minimum; 0 when fewer are ready. */
    int readFromFifo (int minimum, int limit);
    /** Reads and writes one block of at least minimum samples; false when fewer were ready. */
    bool readAndWrite (int minimum);
    void writeRead (int numSamples);
};

} // namespace rec
