#include "ombra/media/AsynchronousAudioFormatReader.h"

#include "ombra/media/CachedAudioReader.h"
#include "ombra/media/SharedAsynchronousAudioFormatReaderThread.h"
#include "ombra/media/SparseAudioFormatReader.h"

namespace ombra
{

struct AsynchronousAudioFormatReader::ReadRequest
{
    bool cancelled = false;
    bool inProgress = false; // a thread is reading its chunk outside the lock
    juce::String error;      // set when a chunk could not be read: the request ends there
    juce::int64 start = 0;
    int length = 0, samplesRead = 0, samplesDelivered = 0;
    juce::AudioBuffer<float>* chunk = nullptr;
    Listener* listener = nullptr;
};

AsynchronousAudioFormatReader::AsynchronousAudioFormatReader (juce::AudioFormatReader* s, bool owns)
    : AudioFormatReaderDecorator (s, owns),
      sourceIsCached (dynamic_cast<CachedAudioReader*> (s) != nullptr),
      sparseSource (dynamic_cast<SparseAudioFormatReader*> (s)),
      sharedThread (*SharedAsynchronousAudioFormatReaderThread::getInstance())
{
    ++liveInstances;
    sharedThread.addReader (this);
}

AsynchronousAudioFormatReader::~AsynchronousAudioFormatReader()
{
    sharedThread.removeReader (this);
    cancelPendingUpdate();

    for (auto* queue : { &pending, &finished })
        for (auto& r : *queue)
            sharedThread.giveBackChunkBuffer (r->chunk);

    --liveInstances;
}

bool AsynchronousAudioFormatReader::readSamples (int* const* destChannels, int numDestChannels, int offset,
                                                 juce::int64 start, int count)
{
    bool ok;

    if (sourceIsCached)
    {
        ok = source->readSamples (destChannels, numDestChannels, offset, start, count);
    }
    else
    {
        const juce::ScopedLock sl (readLock);
        ok = source->readSamples (destChannels, numDestChannels, offset, start, count);
    }

    sharedThread.notify();
    return ok;
}

bool AsynchronousAudioFormatReader::readWithoutWaiting (float* const* destChannels, int numDestChannels,
                                                        juce::int64 start, int count)
{
    auto* const* destinations = reinterpret_cast<int* const*> (destChannels);

    if (sourceIsCached)
        return source->readSamples (destinations, numDestChannels, 0, start, count);

    const juce::ScopedTryLock sl (readLock);
    bool ok = false;

    if (sl.isLocked())
    {
        ok = sparseSource != nullptr ? sparseSource->readBlocksInMemory (destinations, numDestChannels, 0, start, count)
                                     : source->readSamples (destinations, numDestChannels, 0, start, count);
    }
    else
    {
        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr)
                juce::FloatVectorOperations::clear (destChannels[c], count);
    }

    // Only a miss leaves work for the shared thread: waking it at every block of every clip costs
    // the audio thread a system call each time.
    if (! ok)
        sharedThread.notify();

    return ok;
}

void AsynchronousAudioFormatReader::request (Listener* listener, juce::int64 start, int length)
{
    {
        const juce::ScopedLock sl (requestLock);
        auto r = std::make_unique<ReadRequest>();
        r->start = start;
        r->length = std::max (0, length);
        r->listener = listener;
        pending.push_back (std::move (r));
    }

    if (! sourceIsCached || processNextRequest() != Progress::moved)
        sharedThread.notify();
}

void AsynchronousAudioFormatReader::cancelRequests (Listener* listener)
{
    const juce::ScopedLock sl (requestLock);

    for (auto* queue : { &pending, &finished })
        for (auto& r : *queue)
            if (r->listener == listener)
                r->cancelled = true;
}

AsynchronousAudioFormatReader::ChunkRead AsynchronousAudioFormatReader::readChunk (ReadRequest& r)
{
    const juce::ScopedTryLock sl (readLock);

    if (! sl.isLocked())
        return ChunkRead::busy;

    r.chunk = sharedThread.takeChunkBuffer();
    const auto n = std::min (r.length - r.samplesRead, chunkSize);

    if (read (r.chunk, 0, n, r.start + r.samplesRead, true, true))
    {
        r.samplesRead += n;
        return ChunkRead::read;
    }

    sharedThread.giveBackChunkBuffer (std::exchange (r.chunk, nullptr));
    return ChunkRead::failed;
}

AsynchronousAudioFormatReader::Progress AsynchronousAudioFormatReader::processNextRequest()
{
    // A read of the source in progress on another thread (a streamed clip's filler waiting on a slow
    // disk) is never waited for, here or for a request's chunk: the shared thread serves every other
    // file meanwhile, holding the lock that making or destroying a reader takes, and comes back.
    if (sparseSource != nullptr)
    {
        const juce::ScopedTryLock sl (readLock);

        if (! sl.isLocked())
            return Progress::sourceBusy;

        if (sparseSource->loadWantedBlock())
            return Progress::moved;
    }

    const juce::ScopedLock sl (requestLock);

    if (pending.empty())
        return Progress::none;

    auto& first = pending.front();

    // Only one thread reads a request's chunk; the request stays at the front meanwhile (others only append).
    if (first->inProgress)
        return Progress::none;

    if (! first->cancelled)
    {
        auto* r = first.get();
        ChunkRead chunk;
        r->inProgress = true;

        {
            const juce::ScopedUnlock ul (requestLock);
            chunk = readChunk (*r);
        }

        r->inProgress = false;

        if (chunk == ChunkRead::busy)
            return Progress::sourceBusy;

        if (chunk == ChunkRead::failed)
            r->error = getErrorText().isNotEmpty() ? getErrorText() : juce::String ("Reading failed");
    }

    finished.splice (finished.end(), pending, pending.begin());

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        const juce::ScopedUnlock ul (requestLock);
        handleAsyncUpdate();
    }
    else
    {
        triggerAsyncUpdate();
    }

    return Progress::moved;
}

void AsynchronousAudioFormatReader::handleAsyncUpdate()
{
    // A listener that asks for more from inside its call is served by the loop already running.
    if (delivering)
        return;

    const juce::ScopedValueSetter<bool> deliveringNow (delivering, true);
    const juce::ScopedLock sl (requestLock);
    bool requeued = false;

    // The request stays first in the finished queue while its listener is called, so that a listener
    // cancelling its requests from inside the call is heard.
    while (! finished.empty())
    {
        auto& r = *finished.front();

        if (! r.cancelled && r.error.isEmpty())
        {
            const auto count = r.samplesRead - r.samplesDelivered;
            const juce::ScopedUnlock ul (requestLock);
            r.listener->chunkRead (*r.chunk, 0, r.samplesDelivered, count, r.start, r.length);
            r.samplesDelivered += count;
        }

        sharedThread.giveBackChunkBuffer (std::exchange (r.chunk, nullptr));

        if (! r.cancelled && r.error.isEmpty() && r.samplesDelivered < r.length)
        {
            pending.splice (pending.end(), finished, finished.begin());
            requeued = true;
            continue;
        }

        const auto request = std::move (finished.front());
        finished.pop_front();

        if (! request->cancelled)
        {
            const juce::ScopedUnlock ul (requestLock);

            if (request->error.isEmpty())
                request->listener->requestComplete (request->start, request->length);
            else
                request->listener->requestFailed (request->start, request->length, request->error);
        }
    }

    // The next chunk is read on the shared thread: reading it here could serve another request or find
    // this one being read, and nothing would wake the sleeping thread for it.
    if (requeued)
        sharedThread.notify();
}

} // namespace ombra
