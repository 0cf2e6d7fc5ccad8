#pragma once

#include "ombra/media/ReaderProperties.h"

#include <atomic>

namespace ombra
{

/** Silence standing in for a file (or a picture): reads within the stood-in length report that the data
    is not available. */
class SilentAudioReader : public juce::AudioFormatReader, public ReaderProperties
{
public:
    /** Plain silence: 44100 Hz stereo for the given duration. */
    explicit SilentAudioReader (int durationMs);
    /** Silence with the stood-in reader's format; the stood-in reader is not kept. */
    SilentAudioReader (const juce::AudioFormatReader& stoodIn, juce::int64 startOffset, juce::int64 length,
                       const juce::String& name);
    ~SilentAudioReader() override;

    /** Any thread. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;
    void readMaxLevels (juce::int64, juce::int64, juce::Range<float>* results, int numChannelsToRead) override;

    juce::int64 getStartOffset() const noexcept { return startOffset; }

    static inline std::atomic<int> liveInstances { 0 };

private:
    juce::int64 startOffset = 0, referenceLength = 0;
};

} // namespace ombra
