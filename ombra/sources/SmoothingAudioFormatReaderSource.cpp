/*
 * Reads a block at the source's position, through the reader's ordinary read or, for a clip reader
 * when asked, through a read that does not block, then hands it with its file position to the
 * fader and moves the position on. Both ways of reading leave float samples in the block, so the
 * fade does not depend on which one ran.
 */
#include "ombra/sources/SmoothingAudioFormatReaderSource.h"

#include "ombra/media/ExtendedAudioFormatReader.h"

namespace ombra
{

SmoothingAudioFormatReaderSource::SmoothingAudioFormatReaderSource (juce::AudioFormatReader* reader, bool deleteReader)
    : juce::AudioFormatReaderSource (reader, deleteReader),
      clipReader (dynamic_cast<ExtendedAudioFormatReader*> (reader))
{
    ++liveInstances;
    fader.setRegionStart (0);
    fader.setRegionEnd (reader != nullptr ? reader->lengthInSamples : 0);
}

SmoothingAudioFormatReaderSource::~SmoothingAudioFormatReaderSource()
{
    --liveInstances;
}

void SmoothingAudioFormatReaderSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    auto* reader = getAudioFormatReader();

    if (info.numSamples <= 0)
        return;

    const auto position = getNextReadPosition();

    if (reader == nullptr)
    {
        info.clearActiveBufferRegion();
    }
    else
    {
        if (readsWithoutWaiting && clipReader != nullptr)
            readWithoutWaiting (info, position);
        else
            reader->read (info.buffer, info.startSample, info.numSamples, position, true, true);

        if (smoothing)
        {
            float* channels[2] = { info.buffer->getWritePointer (0, info.startSample),
                                   info.buffer->getNumChannels() > 1 ? info.buffer->getWritePointer (1, info.startSample)
                                                                     : nullptr };
            // The fade covers just the samples inside the file: at position 900 of a 1000-sample
            // file, a 256-sample block gives a count of 100.
            const auto count = (int) std::min ((juce::int64) info.numSamples, reader->lengthInSamples - position);
            fader.apply (channels, 2, count, position);
        }
    }

    // The position moves on even past the file's end or without a reader, so time keeps running
    // while silence plays.
    setNextReadPosition (position + info.numSamples);
}

void SmoothingAudioFormatReaderSource::readWithoutWaiting (const juce::AudioSourceChannelInfo& info, juce::int64 position)
{
    info.clearActiveBufferRegion();

    // Only the part inside the file is asked for: the readers below do not expect positions outside it.
    const auto first = std::max ((juce::int64) 0, position);
    const auto end = std::min (clipReader->lengthInSamples, position + info.numSamples);

    if (end <= first)
        return;

    // With position -100 and a 256-sample block at startSample 0, first is 0: in a long enough
    // file 156 samples land from offset 100, and the 100 before them stay cleared.
    const int offset = info.startSample + (int) (first - position);
    const int count = (int) (end - first);
    const int channels = std::min (2, info.buffer->getNumChannels());
    float* destinations[2] = { info.buffer->getWritePointer (0, offset),
                               channels > 1 ? info.buffer->getWritePointer (1, offset) : nullptr };

    clipReader->readWithoutWaiting (destinations, clipReader->numChannels > 1 ? channels : 1, first, count);

    // A fixed-point reader leaves 32-bit integers in the float memory; they are converted in
    // place, full scale becoming 1.0.
    if (! clipReader->usesFloatingPointData)
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::convertFixedToFloat (destinations[c], reinterpret_cast<int*> (destinations[c]),
                                                              1.0f / (float) 0x7fffffff, count);

    if (clipReader->numChannels == 1 && channels > 1)
        juce::FloatVectorOperations::copy (destinations[1], destinations[0], count);
}

} // namespace ombra
