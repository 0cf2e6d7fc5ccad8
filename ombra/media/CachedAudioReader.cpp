/*
 * Copies a source reader chunk by chunk into a 16-bit cache while other threads read the part
 * already there. The constructor registers the reader with the loading thread, which calls
 * loadNextChunk until it returns false. The two sides share the loaded count: samples below it are
 * finished and no longer written, so readSamples needs no lock.
 */
#include "ombra/media/CachedAudioReader.h"

#include "ombra/media/SharedCachableLoadingThread.h"

namespace ombra
{

CachedAudioReader::CachedAudioReader (juce::AudioFormatReader* source, int poolFlag)
    : juce::AudioFormatReader (nullptr, "Cached"),
      sourceReader (source),
      cache ((std::uint64_t) source->numChannels, (std::uint64_t) std::max<juce::int64> (source->lengthInSamples, 0), poolFlag)
{
    ++liveInstances;
    sampleRate = 0;
    numChannels = 0;
    lengthInSamples = 0;

    // A cache that got no memory reports 0 samples. The reader then stays unregistered and keeps
    // its source, so releaseEmptySource can return it.
    if (source->lengthInSamples <= 0 || cache.getNumSamples() < (std::uint64_t) source->lengthInSamples)
    {
        setError ("Not enough sample memory for the whole file");
        return;
    }

    sampleRate = source->sampleRate;
    numChannels = source->numChannels;
    lengthInSamples = source->lengthInSamples;
    metadataValues = source->metadataValues;
    bitsPerSample = 32;
    usesFloatingPointData = true;
    countedBytes = (double) lengthInSamples * numChannels * 2.0;
    totalCachedAudioBytes = totalCachedAudioBytes + countedBytes;
    // Registration comes last because loading may start at once and uses lengthInSamples.
    SharedCachableLoadingThread::addCachable (this);
}

CachedAudioReader::~CachedAudioReader()
{
    SharedCachableLoadingThread::removeCachable (this);
    totalCachedAudioBytes = totalCachedAudioBytes - countedBytes;
    --liveInstances;
}

bool CachedAudioReader::loadNextChunk()
{
    const auto done = loaded.load (std::memory_order_relaxed);

    if (done < lengthInSamples && ! failed)
    {
        // With 150000 samples the chunks are 65536, 65536 and 18928; a fourth call finds nothing
        // left, drops the source and returns false.
        const auto n = (std::uint64_t) std::min<juce::int64> (chunkSize, lengthInSamples - done);

        if (! cache.fillFromReader (*sourceReader, { done, true, true, (std::uint64_t) done, n }))
        {
            // What failed to decode is never served as silence: the reader stops at the last good chunk.
            const auto reason = ReaderProperties::errorTextOf (sourceReader.get());
            setError (reason.isNotEmpty() ? reason : juce::String ("Decoding failed"));
            failed = true;
            sourceReader.reset();
            return false;
        }

        // The release store pairs with the acquire load in readSamples: whoever sees the new count
        // also sees the samples written before it.
        loaded.store (done + (juce::int64) n, std::memory_order_release);
        return true;
    }

    sourceReader.reset();
    return false;
}

bool CachedAudioReader::readSamples (int* const* destChannels, int numDestChannels, int offset,
                                     juce::int64 start, int count)
{
    const auto available = loaded.load (std::memory_order_acquire);

    auto zero = [&] (int from, int n)
    {
        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr && n > 0)
                std::fill_n (destChannels[c] + offset + from, n, 0);
    };

    if (start > available)
    {
        zero (0, count);
        return false;
    }

    const auto [head, served] = cache.readInto (destChannels, numDestChannels, offset, start, count, available);
    const auto wanted = count - head;
    start = std::max<juce::int64> (start, 0);
    zero (head + served, wanted - served);

    if (served == 0)
        return false;

    // Running past the end of the file counts as success, running past the loaded part does not.
    // With length 1000, a read of 200 from 900 gets 100 samples and returns true; with only 950
    // loaded it gets 50 and returns false.
    return served == wanted || start + served >= lengthInSamples;
}

} // namespace ombra
