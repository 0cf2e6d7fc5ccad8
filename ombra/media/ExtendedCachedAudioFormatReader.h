/*
 * Answers questions about loading by asking the cached reader directly, while reads go through the
 * layers of the base class. The base gets the same pointer together with ownsSource, so nothing is
 * deleted here.
 */
#pragma once

#include "ombra/media/CachedAudioReader.h"
#include "ombra/media/ExtendedAudioFormatReader.h"

namespace ombra
{

/** Played from sample memory that a cached reader fills in the background. */
class ExtendedCachedAudioFormatReader : public ExtendedAudioFormatReader
{
public:
    ExtendedCachedAudioFormatReader (CachedAudioReader* source, bool ownsSource)
        : ExtendedAudioFormatReader (source, ownsSource, 1, false), cached (source) {}

    LoadProgress getLoadProgress() const override
    {
        // Taken once, so the flag and the fraction agree while loading goes on: 22050 of 88200
        // samples gives incomplete and 0.25.
        const auto loaded = cached->getLoadedSamples();
        const auto length = cached->lengthInSamples;
        return { length > 0 && loaded >= length, 0.0, length > 0 ? (double) loaded / (double) length : 0.0 };
    }

    juce::Range<juce::int64> getLoadedRange() const override { return { 0, cached->getLoadedSamples() }; }
    bool isLoadedUpTo (juce::int64 position) const override
    {
        // The position is cut to the length, or one past the end would never count as loaded:
        // 100000 in a file of 88200 samples is answered yes once all 88200 are in.
        return cached->hasFailed() || cached->getLoadedSamples() >= std::min (position, cached->lengthInSamples);
    }
    std::uint64_t getCacheLength() const override { return cached->getCacheLength(); }

private:
    CachedAudioReader* const cached;
};

} // namespace ombra
