/*
 * Passes blocks through from current, while setSource leaves a replacement in next for the
 * following block to pick up; next stays set afterwards, so prepare and release reach the newest
 * source even before it plays.
 */
#include "ombra/warp/AudioSourceConnector.h"

#include "ombra/sources/SilentAudioSource.h"

namespace ombra
{

AudioSourceConnector::AudioSourceConnector() : current (&getSilentAudioSource())
{
}

void AudioSourceConnector::setSource (juce::AudioSource* source, bool prepare)
{
    if (source == nullptr)
        source = &getSilentAudioSource();

    // Nothing changes when this source already plays and no other is waiting; if another is
    // waiting, setting next back to current cancels that switch.
    if (source == current && (next == nullptr || next == current))
        return;

    if (prepare && preparedRate > 0.0)
        source->prepareToPlay (blockSize, preparedRate);

    next = source;
}

void AudioSourceConnector::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    // Nodes above may pull in different sizes (a stretcher more than a block): the largest one counts.
    blockSize = std::max (blockSize, samplesPerBlockExpected);
    preparedRate = sampleRate;

    if (next != nullptr && sampleRate != 0.0)
        next->prepareToPlay (blockSize, sampleRate);
}

void AudioSourceConnector::releaseResources()
{
    if (next != nullptr)
        next->releaseResources();

    blockSize = 0;
    preparedRate = 0.0;
}

void AudioSourceConnector::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (next != nullptr && next != current)
        current = next;

    current->getNextAudioBlock (info);
}

} // namespace ombra
