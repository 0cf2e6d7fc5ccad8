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

    /** Audio thread. */
    virtual void startPlayback (int flag) = 0;
    virtual void stopPlayback (int flag) = 0;
    /** Any thread. */
    virtual bool isPlaying() const = 0;
    /** Playing or otherwise busy (e.g. waiting for its quantised start). Any thread. */
    virtual bool isActive() const = 0;
    /** Recording into the pad: its group leaves it out of the mix. Any thread. */
    virtual bool isRecording() const = 0;

    // The clip hand-over from the pad; message thread.
    /** Takes the source (null unloads) with its tempo (0 when it has none) and its beats; getSource
        answers it from now on. Without an open device it goes in at once and is kept until one opens;
        with one it waits in the hand-over slot for the next block. */
    virtual void setSource (ombra::MediaSource* source, double bpm, int beats) = 0;
    /** Detaches and deletes the clip; false when it could not be detached (a new clip arrived meanwhile). */
    virtual bool unloadSource() = 0;
    /** Start and stop requests wait for the next setSource. */
    virtual void setAwaitingSource() = 0;
    virtual void setLengthFollowsClock (bool follows) = 0;
    virtual void setClockTempo (double bpm) = 0;
    /** The clip the processor will play, the one it takes at its next block included; null without
        one. A clip it could not take (kept in the hand-over slot) does not count. */
    virtual ombra::MediaSource* getSource() const = 0;
    virtual double getLengthMs() const = 0;
    virtual void start (bool quantised) = 0;
    /** The clock jumped: a pad that follows it takes its new position at once. Audio thread. */
    virtual void setClockJumped (bool jumped) { juce::ignoreUnused (jumped); }
};

} // namespace marlowfen_engine
