#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace ombra
{

class AsynchronousAudioFormatReader;

/** The one "AsynchronousAudioReader" thread: gives every registered reader one chunk of its requests per
    pass, newest first, and lends chunk buffers of 2 x 32768 samples. Lives until shut-down. */
class SharedAsynchronousAudioFormatReaderThread : public juce::DeletedAtShutdown, private juce::Thread
{
public:
    ~SharedAsynchronousAudioFormatReaderThread() override;

    static SharedAsynchronousAudioFormatReaderThread* getInstance();

    /** Any thread. */
    void addReader (AsynchronousAudioFormatReader* reader);
    /** Waits for a call into the reader in progress; the reader is never called afterwards. Any thread. */
    void removeReader (AsynchronousAudioFormatReader* reader);
    /** Wakes the thread. Any thread (the audio thread too: it only signals an event). */
    void notify();

    juce::AudioBuffer<float>* takeChunkBuffer();
    void giveBackChunkBuffer (juce::AudioBuffer<float>* buffer);

private:
    SharedAsynchronousAudioFormatReaderThread();
    void run() override;

    juce::CriticalSection lock, bufferLock;
    juce::WaitableEvent wakeUp;
    std::vector<AsynchronousAudioFormatReader*> active, toAdd, toRemove;
    std::vector<std::unique_ptr<juce::AudioBuffer<float>>> buffers;
    std::vector<juce::AudioBuffer<float>*> freeBuffers;
};

} // namespace ombra
