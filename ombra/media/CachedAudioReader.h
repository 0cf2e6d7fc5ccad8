#pragma once

#include "ombra/media/Cachable.h"
#include "ombra/media/CachedAudioSampleBuffer.h"
#include "ombra/media/ReaderProperties.h"

#include <atomic>
#include <memory>

namespace ombra
{

/** The sum over live cached readers of length x channels x 2 bytes. */
inline std::atomic<double> totalCachedAudioBytes { 0.0 };

/** Decodes a whole file into 16-bit sample memory in the background and serves reads from it; reads
    never wait: beyond the loaded part they give silence and false. */
class CachedAudioReader : public juce::AudioFormatReader, public Cachable, public ReaderProperties
{
public:
    static constexpr int chunkSize = 65536;

    /** Takes the source. Without the sample memory for the whole file the reader stays empty (length 0). */
    CachedAudioReader (juce::AudioFormatReader* source, int poolFlag);
    ~CachedAudioReader() override;

    /** Any thread. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** Called on the cache-loading thread. A chunk that fails to decode stops the loading with an error. */
    bool loadNextChunk() override;

    juce::int64 getLoadedSamples() const noexcept { return loaded.load (std::memory_order_acquire); }
    bool hasFailed() const noexcept { return failed.load(); }
    std::uint64_t getCacheLength() const noexcept { return cache.getNumSamples(); }

    /** Gives the source back to the caller, only from a reader that got no sample memory (it has never
        read the source); null otherwise. */
    juce::AudioFormatReader* releaseEmptySource() { return lengthInSamples == 0 ? sourceReader.release() : nullptr; }

    static inline std::atomic<int> liveInstances { 0 };

private:
    std::unique_ptr<juce::AudioFormatReader> sourceReader;
    CachedAudioSampleBuffer cache;
    std::atomic<juce::int64> loaded { 0 };
    std::atomic<bool> failed { false };
    double countedBytes = 0;
};

} // namespace ombra
