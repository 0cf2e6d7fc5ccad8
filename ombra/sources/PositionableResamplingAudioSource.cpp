/*
 * Wraps a positionable source in a JUCE resampler and translates positions and lengths between the
 * source's rate and the output rate. The constructor builds the resampler through setSource, which
 * needs a non-null source; prepareToPlay then fixes the ratio, source rate over output rate, that
 * the position and length getters divide by. Until an output rate is known, the position in
 * seconds reads 0 and a seek in seconds does nothing.
 */
#include "ombra/sources/PositionableResamplingAudioSource.h"

namespace ombra
{

PositionableResamplingAudioSource::PositionableResamplingAudioSource (juce::PositionableAudioSource* s, bool owns,
                                                                      double rate)
    : ownsSource (owns)
{
    ++liveInstances;
    setSource (s, rate);
}

PositionableResamplingAudioSource::~PositionableResamplingAudioSource()
{
    // The resampler keeps a raw pointer to the source, so it goes before the source is deleted.
    resampler.reset();

    if (ownsSource)
        delete source;

    --liveInstances;
}

void PositionableResamplingAudioSource::setSource (juce::PositionableAudioSource* newSource, double newSourceSampleRate)
{
    source = newSource;
    sourceSampleRate = newSourceSampleRate;
    ratio = sourceSampleRate > 0 && sampleRate > 0 ? sourceSampleRate / sampleRate : 1.0;
    resampler = std::make_unique<juce::ResamplingAudioSource> (source, false, 2);
    source->setNextReadPosition (0);
}

void PositionableResamplingAudioSource::prepareToPlay (int blockSize, double rate)
{
    ratio = sourceSampleRate > 0 && rate > 0 ? sourceSampleRate / rate : 1.0;
    // Set before preparing, because the resampler scales the block size it announces to the source
    // by this ratio.
    resampler->setResamplingRatio (ratio);
    resampler->prepareToPlay (blockSize, rate);
    sampleRate = rate;
}

void PositionableResamplingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (resampler->getResamplingRatio() == 1.0)
        source->getNextAudioBlock (info);
    else
        resampler->getNextAudioBlock (info);
}

void PositionableResamplingAudioSource::setNextReadPosition (juce::int64 position)
{
    // Samples read ahead from the old position must not play after the seek.
    resampler->flushBuffers();
    source->setNextReadPosition ((juce::int64) ((double) position * resampler->getResamplingRatio() + 0.5));
}

juce::int64 PositionableResamplingAudioSource::getNextReadPosition() const
{
    // Adding 0.5 rounds to the nearest sample from 0 up: 44100 Hz played at 48000 Hz has ratio
    // 0.91875, so source sample 44100 reads as 48000.
    return (juce::int64) ((double) source->getNextReadPosition() / ratio + 0.5);
}

juce::int64 PositionableResamplingAudioSource::getTotalLength() const
{
    return (juce::int64) ((double) source->getTotalLength() / ratio + 0.5);
}

double PositionableResamplingAudioSource::getPositionSeconds() const
{
    return sampleRate > 0 ? (double) getNextReadPosition() / sampleRate : 0.0;
}

void PositionableResamplingAudioSource::setPositionSeconds (double seconds)
{
    if (sampleRate > 0)
        setNextReadPosition ((juce::int64) (sampleRate * seconds + 0.5));
}

} // namespace ombra
