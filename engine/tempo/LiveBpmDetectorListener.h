#pragma once

namespace marlowfen_engine
{

/** What the live tempo detector needs of the session; both calls come on the message thread. */
class LiveBpmDetectorListener
{
public:
    virtual ~LiveBpmDetectorListener() = default;

    /** A tempo found in the audio input; the session makes it the master tempo. */
    virtual void liveBpmDetected (double bpm) = 0;
    /** Whether the input is still being analysed: a tempo that arrives later is dropped. */
    virtual bool isAudioInputBpmAnalysisActive() const = 0;
};

} // namespace marlowfen_engine
