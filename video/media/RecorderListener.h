#pragma once

#include <juce_core/juce_core.h>

namespace video
{

class Recorder;

struct VideoRecordDetails
{
    juce::String label;
    juce::String path;
};

/** What a video recorder reports. recordingStarted and framesDropped arrive on the thread that
    starts and captures (the render thread); the others on the recorder's thread, or on the caller
    of stop when no thread runs. A listener only hands the news over to its own thread. */
class RecorderListener
{
public:
    virtual ~RecorderListener() = default;

    virtual void recordingStarted (Recorder*, const VideoRecordDetails&) {}
    virtual void recordingStopping (Recorder*) {}
    virtual void framesDropped (Recorder*, int droppedSoFar) { juce::ignoreUnused (droppedSoFar); }
    virtual void muxingStarted (Recorder*) {}
    virtual void muxingProgress (Recorder*, double) {}
    virtual void muxingFinished (Recorder*) {}
    /** files: ";"-joined; durationMs: the time of the last frame written. */
    virtual void recordingFinished (Recorder*, const juce::String& files, double durationMs)
    {
        juce::ignoreUnused (files, durationMs);
    }
    /** The recording could not be completed (frames could not be written, the file not finished,
        the sound not added, or the result not moved into place); what exists stays on disk. */
    virtual void recordingFailed (Recorder*, const juce::String& reason) { juce::ignoreUnused (reason); }
};

} // namespace video
