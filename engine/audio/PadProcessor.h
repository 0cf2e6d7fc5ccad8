#pragma once

#include "ombra/OmbraAudioProcessor.h"

namespace ombra
{
class MediaSource;
}

namespace marlowfen_engine
{

/** What the graph asks of a pad's audio processor: its processBlock replaces the buffer's content
    with the pad's output, and the session starts and stops it from the audio thread. */
class PadProcessor : public ombra::OmbraAudioProcessor
{
public:
    using OmbraAudioProcessor::OmbraAudioProcessor;

    /** Takes the clip to play (owned from then on; null unloads) with its tempo (0 for none) and
        length in beats. Message thread. */
    virtual void setSource (ombra::MediaSource* source, double bpm, int beats) = 0;

    /** Audio thread. */
    virtual void startPlayback (int flag) = 0;
    virtual void stopPlayback (int flag) = 0;
    /** Any thread. */
    virtual bool isPlaying() const = 0;
    /** Playing or otherwise busy (e.g. waiting for its quantised start). Any thread. */
    virtual bool isActive() const = 0;
    /** Recording into the pad: its group leaves it out of the mix. Any thread. */
    virtual bool isRecording() const = 0;
};

} // namespace marlowfen_engine
