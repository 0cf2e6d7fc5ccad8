#pragma once

#include "ombra/media/AudioFormatReaderDecorator.h"

#include <atomic>
#include <list>
#include <memory>

namespace ombra
{

class SharedAsynchronousAudioFormatReaderThread;

class SparseAudioFormatReader;

/** Makes one reader safe to read from several threads, and reads ranges ahead for listeners on the
    shared "AsynchronousAudioReader" thread. */
class AsynchronousAudioFormatReader : public AudioFormatReaderDecorator<juce::AudioFormatReader>,
                                      private juce::AsyncUpdater
{
public:
    static constexpr int chunkSize = 32768;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** One chunk of a request, on the message thread. */
        virtual void chunkRead (const juce::AudioBuffer<float>& buffer, int startInBuffer, int offsetInRequest,
                                int numSamples, juce::int64 requestStart, int requestLength) = 0;
        /** The whole request has been delivered, on the message thread. */
        virtual void requestComplete (juce::int64 requestStart, int requestLength) = 0;
        /** A chunk could not be read (the error text says why): nothing more of the request comes. On
            the message thread. */
        virtual void requestFailed (juce::int64 requestStart, int requestLength, const juce::String& error) = 0;
    };

    AsynchronousAudioFormatReader (juce::AudioFormatReader* source, bool ownsSource);
    ~AsynchronousAudioFormatReader() override;

    /** Returns exactly what the source returns. Any thread; reads of a source that is not a cached
        reader are serialised. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** Never waits: where the data is not in memory yet (or another thread is reading the source) the
        read gives silence and false, and the missing data is loaded in the background. Audio thread. */
    bool readWithoutWaiting (float* const* destChannels, int numDestChannels, juce::int64 startSample, int numSamples);

    /** Asks for a range to be read ahead and delivered to the listener in chunks. Any thread. */
    void request (Listener* listener, juce::int64 start, int length);
    /** Nothing more is delivered to the listener. Any thread. */
    void cancelRequests (Listener* listener);

    /** What a call of processNextRequest did. */
    enum class Progress
    {
        none,      // nothing was waiting
        moved,     // a request (or a sparse block) moved on
        sourceBusy // another thread was reading the source: nothing was done, and the work waits
    };

    /** Serves one chunk of the first pending request. The next chunk of a delivered request is left
        to the shared thread. Any thread; never waits for a read of the source that another thread is
        doing. */
    Progress processNextRequest();

    bool isSourceCached() const noexcept { return sourceIsCached; }

    static inline std::atomic<int> liveInstances { 0 };

private:
    struct ReadRequest;

    void handleAsyncUpdate() override;
    enum class ChunkRead { read, failed, busy };
    ChunkRead readChunk (ReadRequest& request);

    juce::CriticalSection readLock, requestLock;
    std::list<std::unique_ptr<ReadRequest>> pending, finished;
    bool delivering = false; // message thread only
    const bool sourceIsCached;
    SparseAudioFormatReader* const sparseSource;
    // Kept so that the audio thread never takes the singleton's creation lock.
    SharedAsynchronousAudioFormatReaderThread& sharedThread;
};

} // namespace ombra
