/*
 * Keeps a read position of its own and serves a backward block as a forward read followed by an
 * in-place reversal.
 */
#include "ombra/sources/ReversibleAudioSourceAdapter.h"

namespace ombra
{

ReversibleAudioSourceAdapter::ReversibleAudioSourceAdapter (juce::PositionableAudioSource* s, bool owns)
    : ownsSource (owns), source (s)
{
    ++liveInstances;
}

ReversibleAudioSourceAdapter::~ReversibleAudioSourceAdapter()
{
    if (ownsSource)
        delete source;

    --liveInstances;
}

void ReversibleAudioSourceAdapter::setNextReadPosition (juce::int64 newPosition)
{
    position = newPosition;
    source->setNextReadPosition (newPosition);
}

void ReversibleAudioSourceAdapter::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const int n = info.numSamples;
    // Read once, since the atomic flag may change during the block, and the range read, the
    // reversal and the position step must agree.
    const bool backwards = reversed;
    const auto blockStart = backwards ? position - n : position;

    // Going backwards from 1000 in blocks of 256 reads 744 to 999, then 488 to 743, so the source
    // has to be moved back between blocks.
    if (source->getNextReadPosition() != blockStart)
        source->setNextReadPosition (blockStart);

    source->getNextAudioBlock (info);

    if (backwards && n >= 2)
    {
        for (int c = 0; c < info.buffer->getNumChannels(); ++c)
        {
            auto* samples = info.buffer->getWritePointer (c, info.startSample);
            std::reverse (samples, samples + n);
        }
    }

    position += backwards ? -n : n;
}

} // namespace ombra
