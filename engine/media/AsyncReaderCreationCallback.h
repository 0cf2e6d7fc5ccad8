#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace marlowfen_engine
{

/** Receives what a background load made. */
class AsyncReaderCreationCallback
{
public:
    virtual ~AsyncReaderCreationCallback() = default;

    /** On the message thread (on the loader's thread for a waiting request). Takes the reader; it is null
        when the load failed, and the text then says why: the code's text, followed by the decoder's
        reason when it gave one. */
    virtual void asyncReaderCreated (juce::AudioFormatReader* reader, int errorCode, const juce::String& errorText) = 0;
};

} // namespace marlowfen_engine
