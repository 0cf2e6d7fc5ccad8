/*
 * Stacks the layers a source is read through: the optional sparse cache goes directly around it,
 * the asynchronous reader around that. Reads enter at the top and pass down.
 */
#include "ombra/media/ExtendedAudioFormatReader.h"

#include "ombra/media/SparseAudioFormatReader.h"

namespace ombra
{

namespace extended_audio_format_reader
{
AsynchronousAudioFormatReader* wrap (juce::AudioFormatReader* source, bool ownsSource, bool sparseCache)
{
    if (sparseCache)
        source = new SparseAudioFormatReader (source, ownsSource);

    // The sparse reader is made here, so the asynchronous one must own it even when the caller
    // keeps the source; otherwise nothing would delete it.
    return new AsynchronousAudioFormatReader (source, ownsSource || sparseCache);
}
} // namespace extended_audio_format_reader

// wrap takes its pointer by value, so decoratedReader still holds the caller's reader and not the
// layers put around it.
ExtendedAudioFormatReader::ExtendedAudioFormatReader (juce::AudioFormatReader* s, bool owns, int accessible, bool sparse)
    : AudioFormatReaderDecorator (extended_audio_format_reader::wrap (s, owns, sparse), true),
      fullyAccessible (accessible),
      decoratedReader (s)
{
    ++liveInstances;
}

ExtendedAudioFormatReader::~ExtendedAudioFormatReader()
{
    --liveInstances;
}

bool ExtendedAudioFormatReader::readSamples (int* const* destChannels, int numDestChannels, int offset,
                                             juce::int64 start, int count)
{
    return source->readSamples (destChannels, numDestChannels, offset, start, count);
}

} // namespace ombra
