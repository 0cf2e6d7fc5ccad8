#pragma once

#include "ombra/media/Cachable.h"
#include "ombra/media/CachedAudioSampleBuffer.h"
#include "ombra/media/SampleMemoryReadWriter.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace ombra
{

class PositionableResamplingAudioSource;

/** Renders a section of a reader, resampled to the wanted rate, into 16-bit sample memory on the
    cache-loading thread; meanwhile reads are served from memory and, beyond what is rendered, rendered
    on the fly, so the sample is playable at once. */
class SampleMemoryReadWriterFromReader : public SampleMemoryReadWriter,
                                         public Cachable,
                                         private juce::AsyncUpdater
{
public:
    /** Message thread. Takes the source reader. */
    SampleMemoryReadWriterFromReader (juce::AudioFormatReader* source, juce::int64 sectionStart,
                                      juce::int64 sectionLength, double targetRate);
    ~SampleMemoryReadWriterFromReader() override;

    /** Any thread (the audio thread, the writing thread). */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** Cache-loading thread. */
    bool loadNextChunk() override;

    juce::Range<double> getLoadProgress (bool& complete) const override;
    juce::Range<juce::int64> getLoadedRange() const override { return { 0, lengthInSamples }; }
    juce::int64 getCacheLength() const override { return lengthInSamples; }

    static inline std::atomic<int> liveInstances { 0 };

private:
    void handleAsyncUpdate() override;
    std::unique_ptr<PositionableResamplingAudioSource> makeSource (int blockSize) const;
    /** Called with the lock held. Silence and false when there is nothing to render from. */
    bool renderOnTheFly (int* const* destChannels, int numDestChannels, int offset, juce::int64 start, int count);

    static constexpr int renderChunk = 65536;
    static constexpr int previewBlock = 2048;

    std::unique_ptr<juce::AudioFormatReader> sourceReader;
    const juce::int64 startOffset;
    CachedAudioSampleBuffer cache;
    std::atomic<juce::int64> rendered { 0 };
    std::unique_ptr<PositionableResamplingAudioSource> renderSource, previewSource;
    juce::AudioBuffer<float> previewBuffer;
    juce::CriticalSection previewLock;
    double countedBytes = 0;
};

} // namespace ombra
