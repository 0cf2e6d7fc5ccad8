#pragma once

#include "base/core/Flags.h"

#include <atomic>

namespace ombra
{

/** What the recorder's listeners learn of its state. */
struct RecorderState
{
    RecorderState (bool isRecording, core::Flags recordedSources, bool isWaitingForSignal)
        : recording (isRecording), sources (recordedSources), waitingForSignal (isWaitingForSignal)
    {
        ++liveInstances;
    }
    RecorderState (const RecorderState& other) : RecorderState (other.recording, other.sources, other.waitingForSignal) {}
    RecorderState& operator= (const RecorderState&) = default;
    ~RecorderState() { --liveInstances; }

    bool recording;
    core::Flags sources;
    bool waitingForSignal;

    static inline std::atomic<int> liveInstances { 0 };
};

} // namespace ombra
