#pragma once

#include "ombra/rec/RecorderListener.h"

namespace marlowfen_engine
{

/** The video engine's part in a recording of the output: it hears the output recorder as any of
    its listeners does, records the picture beside the sound, and may make the finished take
    itself (the picture with the take's sound). Message thread. */
class VideoTake : public ombra::RecorderListener
{
public:
    /** A recording of these files (joined by ";") has finished: true when the picture was recorded
        with it, so that the video engine enters the take into the library once it is made (or,
        should the picture fail, these files with the flags). */
    virtual bool takesRecording (const juce::String& paths, double durationMs, int flags) = 0;
};

} // namespace marlowfen_engine
