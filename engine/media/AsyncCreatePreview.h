#pragma once

#include "engine/media/AsyncCreateReader.h"

namespace marlowfen_engine
{

/** Loads a whole local file for listening before it is put on a pad: its own streamed reader, not
    shared with the pads. */
class AsyncCreatePreview : public AsyncCreateReader
{
public:
    using AsyncCreateReader::AsyncCreateReader;

private:
    juce::AudioFormatReader* createReader (Result& result) override;
};

} // namespace marlowfen_engine
