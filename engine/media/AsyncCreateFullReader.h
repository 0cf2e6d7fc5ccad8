#pragma once

#include "engine/media/AsyncCreateReader.h"

namespace marlowfen_engine
{

/** Loads a clip's reader: shared from the trasher when another pad has it, else opened from the local
    file (video and picture formats first when asked), silent for a clip without sound, and cut to its
    section. */
class AsyncCreateFullReader : public AsyncCreateReader
{
public:
    using AsyncCreateReader::AsyncCreateReader;

private:
    juce::AudioFormatReader* createReader (Result& result) override;
    juce::AudioFormatReader* openVideoOrPicture (const juce::File& file, Result& result);
    juce::AudioFormatReader* cutToSection (juce::AudioFormatReader* reader, Result& result);
};

} // namespace marlowfen_engine
