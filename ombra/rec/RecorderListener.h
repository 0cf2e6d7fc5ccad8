#pragma once

#include "ombra/rec/RecorderState.h"

#include <juce_core/juce_core.h>

namespace ombra
{

class Recorder;

/** Hears of the output recorder's states, folder, name pattern and files. Message thread. */
class RecorderListener
{
public:
    virtual ~RecorderListener() = default;

    /** The files are open and writing is about to begin: a listener that records beside the sound
        gets ready here, holding up the start until it is. */
    virtual void prepareRecording (Recorder*) {}
    /** Writing began at once, right after recordingFilesOpened and prepareRecording. */
    virtual void recordingStarted (Recorder*) {}
    /** After every state refresh, and to every listener when one is added. */
    virtual void recorderStateChanged (Recorder*, RecorderState state) = 0;
    virtual void recordingFolderChanged (Recorder*, juce::String folder) {}
    virtual void fileNamePatternChanged (Recorder*, juce::String pattern) {}
    /** The six per-source file paths joined by ";", empty ones included. */
    virtual void recordingFilesOpened (Recorder*, juce::String paths) {}
    virtual void recordingArmed (Recorder*, bool armed) {}
    /** The files are closed. */
    virtual void recordingStopped (Recorder*) {}
    /** The files kept with their audio, joined by ";"; empty when none. */
    virtual void recordingFinished (Recorder*, juce::String paths) {}
    /** Writing failed: a file could not be written, or the disk filled up. Files written intact
        are still announced by recordingFinished. */
    virtual void recordingFailed (Recorder*, juce::String message) {}
    virtual bool canStartRecording() { return true; }
    virtual bool shouldWaitForSignal() { return false; }
};

} // namespace ombra
