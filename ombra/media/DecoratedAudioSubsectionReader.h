#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace ombra
{

/** A section of a file; gives its source back to the trasher (or deletes it) when destroyed. */
class DecoratedAudioSubsectionReader : public juce::AudioSubsectionReader
{
public:
    DecoratedAudioSubsectionReader (juce::AudioFormatReader* source, juce::int64 start, juce::int64 length);
    ~DecoratedAudioSubsectionReader() override;

    juce::AudioFormatReader* getSourceReader() const noexcept { return sourceReader; }
    juce::int64 getStartSample() const noexcept { return startSample; }

private:
    juce::AudioFormatReader* const sourceReader;
    const juce::int64 startSample;
};

} // namespace ombra
