/*
 * Reads a section of a source reader through the JUCE base, which is told not to own the source;
 * the destructor settles that ownership instead.
 */
#include "ombra/media/DecoratedAudioSubsectionReader.h"

#include "ombra/media/ExtendedAudioFormatReader.h"
#include "ombra/media/MediaFormatTrasher.h"

namespace ombra
{

DecoratedAudioSubsectionReader::DecoratedAudioSubsectionReader (juce::AudioFormatReader* source, juce::int64 start,
                                                                juce::int64 length)
    : juce::AudioSubsectionReader (source, start, length, false), sourceReader (source), startSample (start)
{
}

DecoratedAudioSubsectionReader::~DecoratedAudioSubsectionReader()
{
    // A shared reader may still have other users, so it goes through the trasher's reference
    // count; a plain delete would take it from them.
    if (auto* extended = dynamic_cast<ExtendedAudioFormatReader*> (sourceReader))
        MediaFormatTrasher::getInstance()->dispose (extended);
    else
        delete sourceReader;
}

} // namespace ombra
