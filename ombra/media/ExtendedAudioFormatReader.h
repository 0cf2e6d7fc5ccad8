#pragma once

#include "ombra/media/AsynchronousAudioFormatReader.h"

namespace ombra
{

/** The reader a clip's sources read from: any thread may read it, and one opened file is shared by
    several pads through the trasher (which keeps the reference count). */
class ExtendedAudioFormatReader : public AudioFormatReaderDecorator<AsynchronousAudioFormatReader>
{
public:
    struct LoadProgress
    {
        bool complete = true;
        double start = 0, end = 0;
    };

    /** Wraps the source in a sparse block cache when asked, then in an asynchronous reader. */
    ExtendedAudioFormatReader (juce::AudioFormatReader* source, bool ownsSource, int fullyAccessible, bool sparseCache);

    /** Any thread. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** Never waits (see AsynchronousAudioFormatReader::readWithoutWaiting). Audio thread. */
    bool readWithoutWaiting (float* const* destChannels, int numDestChannels, juce::int64 startSample, int numSamples)
    {
        return source->readWithoutWaiting (destChannels, numDestChannels, startSample, numSamples);
    }

    virtual LoadProgress getLoadProgress() const { return {}; }
    /** Whether the samples before the position are in memory, or will never be (the loading
        failed): a read of them gives what the file holds, not silence for want of it. Readers that
        are not loaded from the start say yes. Any thread. */
    virtual bool isLoadedUpTo (juce::int64) const { return true; }
    virtual juce::Range<juce::int64> getLoadedRange() const { return {}; }
    virtual std::uint64_t getCacheLength() const { return 0; }

    int isFullyAccessible() const noexcept { return fullyAccessible; }
    juce::AudioFormatReader* getDecoratedReader() const noexcept { return decoratedReader; }

    /** Changed only by the trasher. */
    std::atomic<int> referenceCount { 1 };

    static inline std::atomic<int> liveInstances { 0 };

protected:
    ~ExtendedAudioFormatReader() override;
    friend class MediaFormatTrasher;
    friend struct std::default_delete<ExtendedAudioFormatReader>;

private:
    const int fullyAccessible;
    juce::AudioFormatReader* const decoratedReader;
};

/** Streamed from the file through the sparse block cache. */
class ExtendedStreamedAudioFormatReader : public ExtendedAudioFormatReader
{
public:
    ExtendedStreamedAudioFormatReader (juce::AudioFormatReader* source, bool ownsSource)
        : ExtendedAudioFormatReader (source, ownsSource, 0, true) {}
};

/** Over a silent reader (a placeholder or a picture). */
class ExtendedSilentAudioFormatReader : public ExtendedAudioFormatReader
{
public:
    ExtendedSilentAudioFormatReader (juce::AudioFormatReader* source, bool ownsSource)
        : ExtendedAudioFormatReader (source, ownsSource, 1, false) {}
};

} // namespace ombra
