/*
 * Reads can be answered while the section is still being rendered, and the count in rendered joins
 * the two sides. The loading thread fills the cache chunk by chunk and then raises the count;
 * readSamples takes what lies below it from memory and renders the rest itself through a second
 * resampling source, under previewLock. When the last chunk is in, an asynchronous update drops
 * that source and the reader behind it, and memory alone serves from then on.
 */
#include "ombra/media/SampleMemoryReadWriterFromReader.h"

#include "ombra/media/CachedAudioReader.h"
#include "ombra/media/SharedCachableLoadingThread.h"
#include "ombra/sources/PositionableResamplingAudioSource.h"

namespace ombra
{

namespace sample_memory_read_writer_from_reader
{
// Rounds to the nearest sample: 1000 samples at 44100 Hz become 1088 at 48000 Hz (1088.4). A
// source rate of 0 gives 0, which leaves the section empty.
juce::int64 atTargetRate (juce::int64 n, double sourceRate, double targetRate)
{
    return sourceRate > 0 ? (juce::int64) std::llround (targetRate / sourceRate * (double) n) : 0;
}
} // namespace sample_memory_read_writer_from_reader

SampleMemoryReadWriterFromReader::SampleMemoryReadWriterFromReader (juce::AudioFormatReader* source,
                                                                    juce::int64 sectionStart,
                                                                    juce::int64 sectionLength, double targetRate)
    : sourceReader (source),
      startOffset (sample_memory_read_writer_from_reader::atTargetRate (sectionStart, source->sampleRate, targetRate)),
      cache ((std::uint64_t) std::min<unsigned int> (source->numChannels, 2),
             (std::uint64_t) std::max<juce::int64> (0, sample_memory_read_writer_from_reader::atTargetRate (
                                                          sectionLength, source->sampleRate, targetRate)),
             AudioBuffer<short>::ownMemory),
      previewBuffer ((int) cache.getNumChannels(), previewBlock)
{
    ++liveInstances;
    sampleRate = targetRate;
    numChannels = (unsigned int) cache.getNumChannels();
    lengthInSamples = (juce::int64) cache.getNumSamples();
    // The memory holds 16-bit samples, but readSamples hands out floats through the int pointers,
    // and these two fields tell callers so.
    bitsPerSample = 32;
    usesFloatingPointData = true;

    previewSource = makeSource (previewBlock);
    // Two bytes per sample and channel: 48000 stereo samples count as 192000. The amount is kept
    // so that the destructor subtracts exactly what was added.
    countedBytes = (double) lengthInSamples * numChannels * 2.0;
    totalCachedAudioBytes = totalCachedAudioBytes + countedBytes;
    // Comes last: from here on the loading thread may call loadNextChunk, which needs the rate,
    // length and cache set up above.
    SharedCachableLoadingThread::addCachable (this);
}

SampleMemoryReadWriterFromReader::~SampleMemoryReadWriterFromReader()
{
    // The order matters. The writer reads through readSamples, so it stops first; the loading
    // thread must let go before the update is cancelled, since a last loadNextChunk could trigger
    // it again.
    stopWriting();
    SharedCachableLoadingThread::removeCachable (this);
    cancelPendingUpdate();
    totalCachedAudioBytes = totalCachedAudioBytes - countedBytes;
    --liveInstances;
}

// The false leaves the reader owned by sourceReader, so the preview and the render source can both
// use it, and both must be gone before it is deleted.
std::unique_ptr<PositionableResamplingAudioSource> SampleMemoryReadWriterFromReader::makeSource (int blockSize) const
{
    auto s = std::make_unique<PositionableResamplingAudioSource> (
        new juce::AudioFormatReaderSource (sourceReader.get(), false), true, sourceReader->sampleRate);
    s->prepareToPlay (blockSize, sampleRate);
    return s;
}

bool SampleMemoryReadWriterFromReader::loadNextChunk()
{
    const auto done = rendered.load (std::memory_order_relaxed);

    if (done < lengthInSamples)
    {
        if (renderSource == nullptr)
            renderSource = makeSource (renderChunk);

        // A section of 150000 samples takes chunks of 65536, 65536 and 18928; a fourth call finds
        // nothing left and ends the loading.
        const auto n = (int) std::min<juce::int64> (renderChunk, lengthInSamples - done);
        cache.fillFromSource (*renderSource, (std::uint64_t) done, n, startOffset + done);
        // Stored only after the samples are in the cache: the release pairs with the acquire in
        // readSamples, so a reader that sees the new count also sees the samples below it.
        rendered.store (done + n, std::memory_order_release);
        return true;
    }

    renderSource.reset();
    triggerAsyncUpdate();
    return false;
}

void SampleMemoryReadWriterFromReader::handleAsyncUpdate()
{
    // Everything is in memory now: the source is no longer needed.
    const juce::ScopedLock sl (previewLock);
    // The preview source points into the reader, so it goes first. The render source is already
    // gone, reset before this update was triggered.
    previewSource.reset();
    sourceReader.reset();
}

juce::Range<double> SampleMemoryReadWriterFromReader::getLoadProgress (bool& complete) const
{
    const auto done = rendered.load (std::memory_order_acquire);
    complete = done >= lengthInSamples;
    return { 0.0, lengthInSamples > 0 ? (double) done / (double) lengthInSamples : 1.0 };
}

bool SampleMemoryReadWriterFromReader::readSamples (int* const* destChannels, int numDestChannels, int offset,
                                                    juce::int64 start, int count)
{
    const auto available = rendered.load (std::memory_order_acquire);

    auto zero = [&] (int from, int n)
    {
        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr && n > 0)
                juce::FloatVectorOperations::clear (reinterpret_cast<float*> (destChannels[c]) + offset + from, n);
    };

    const auto [head, served] = cache.readInto (destChannels, numDestChannels, offset, start, count, available);
    const auto wanted = count - head;
    start = std::max<juce::int64> (start, 0);

    // Memory was enough, or the section ends here. With 1000 samples all rendered, a read of 300
    // from 900 is served 100 and gets 200 of silence.
    if (served == wanted || start + served >= lengthInSamples)
    {
        zero (head + served, wanted - served);
        return served > 0 || wanted == 0;
    }

    const juce::ScopedLock sl (previewLock);
    return renderOnTheFly (destChannels, numDestChannels, offset + head + served, start + served, wanted - served);
}

bool SampleMemoryReadWriterFromReader::renderOnTheFly (int* const* destChannels, int numDestChannels, int offset,
                                                       juce::int64 start, int count)
{
    // The part of the request before the section's end; what lies beyond it stays at the silence
    // written next.
    const auto inSection = (int) juce::jlimit<juce::int64> (0, count, lengthInSamples - start);

    for (int c = 0; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr)
            juce::FloatVectorOperations::clear (reinterpret_cast<float*> (destChannels[c]) + offset, count);

    if (previewSource == nullptr || inSection == 0)
        return false;

    // startOffset is already counted at the target rate, like start, so the two add up directly.
    previewSource->setNextReadPosition (startOffset + start);

    for (int done = 0; done < inSection;)
    {
        const int n = std::min (previewBlock, inSection - done);
        previewBuffer.clear();
        previewSource->getNextAudioBlock (juce::AudioSourceChannelInfo (&previewBuffer, 0, n));

        // Destination channels beyond the sample's own repeat its last one, so a mono sample fills
        // both sides of a stereo buffer.
        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr)
                juce::FloatVectorOperations::copy (reinterpret_cast<float*> (destChannels[c]) + offset + done,
                                                   previewBuffer.getReadPointer (std::min (c, (int) numChannels - 1)), n);

        done += n;
    }

    return inSection == count;
}

} // namespace ombra
