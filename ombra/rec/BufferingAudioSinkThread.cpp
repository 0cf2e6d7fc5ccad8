/*
 * Moves audio through a FIFO: pushBlock fills it on the audio thread, and run, or drain
 * afterwards, empties it through readAndWrite into writeBlock. Changing the channels or preparing
 * a take holds both locks, which shuts out the reader and the audio thread together.
 */
#include "ombra/rec/BufferingAudioSinkThread.h"

namespace rec
{

BufferingAudioSinkThread::BufferingAudioSinkThread (const juce::String& threadName)
    : juce::Thread (threadName), fifo (fifoChannels, fifoCapacity), readBuffer (fifoChannels, readLength)
{
}

BufferingAudioSinkThread::~BufferingAudioSinkThread()
{
    // Waits without a time limit. A derived class has to stop the thread in its own destructor,
    // since writeBlock can no longer reach it here.
    stopThread (-1);
}

void BufferingAudioSinkThread::setInputChannels (const juce::BigInteger& mask)
{
    const juce::ScopedLock reading (readLock);
    const juce::SpinLock::ScopedLockType sl (configLock);
    selection.detach();
    selection.setMask (mask);
    const auto channels = selection.getNumSelected();
    readBuffer.setSize (channels, readLength, false, true, true);
    fifo.setNumChannels (channels);
}

int BufferingAudioSinkThread::getNumInputChannels() const
{
    const juce::SpinLock::ScopedLockType sl (configLock);
    return selection.getNumSelected();
}

void BufferingAudioSinkThread::prepareToRecord (double sampleRate, int blockSize)
{
    const juce::ScopedLock reading (readLock);
    const juce::SpinLock::ScopedLockType sl (configLock);
    AudioSink::prepareToRecord (sampleRate, blockSize);
    started.store (false);
    readBuffer.getBuffer().clear();
    fifo.reset();
    selection.detach();
}

bool BufferingAudioSinkThread::pushBlock (const juce::AudioBuffer<float>& block)
{
    if (! isAcceptingBlocks())
        return false;

    // A failed try counts as a lost block, but having no channel selected does not: that returns
    // false without handleOverflow.
    const juce::SpinLock::ScopedTryLockType sl (configLock);
    if (sl.isLocked() && selection.getNumSelected() == 0)
        return false;

    bool written = false;
    if (sl.isLocked())
    {
        selection.setBlock (block);
        written = fifo.write (selection.getChannels(), block.getNumSamples());
        // The pointers lead into the device's block, which is not ours after this call.
        selection.detach();
    }

    if (! written)
        handleOverflow (block.getNumSamples());
    return written;
}

int BufferingAudioSinkThread::readFromFifo (int minimum, int limit)
{
    // With 20000 samples ready and a minimum of 16384, the first call reads 16384 and the next
    // finds 3616 and returns 0. That rest stays until more arrives or drain asks with a minimum of
    // 1.
    const auto count = juce::jmin (limit, fifo.getNumReady());
    if (selection.getNumSelected() == 0 || count < juce::jmax (1, minimum))
        return 0;
    return fifo.read (readBuffer.getBuffer(), 0, count) ? count : 0;
}

bool BufferingAudioSinkThread::readAndWrite (int minimum)
{
    const juce::ScopedLock reading (readLock);
    const auto count = readFromFifo (minimum, readLength);
    if (count > 0)
        writeRead (count);
    return count > 0;
}

void BufferingAudioSinkThread::writeRead (int numSamples)
{
    auto& buffer = readBuffer.getBuffer();
    // Wraps just the samples read, so writeBlock does not see older audio further along in
    // readBuffer.
    const juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), numSamples);
    writeBlock (block);
}

void BufferingAudioSinkThread::run()
{
    while (! threadShouldExit())
    {
        // Everything waiting goes out before sleeping, so the thread never falls behind the audio.
        while (! threadShouldExit() && readAndWrite (readLength))
        {
        }
        // stopThread wakes this wait, so stopping does not have to sit out the interval.
        wait (pollIntervalMs);
    }
}

void BufferingAudioSinkThread::drain()
{
    jassert (! isThreadRunning());
    while (readAndWrite (1))
    {
    }
}

} // namespace rec
