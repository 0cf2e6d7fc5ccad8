#pragma once

#include "fx/audio/ProcessBuffer.h"

namespace audio
{

/** What a unit is prepared with. */
struct PrepareSettings
{
    double sampleRate = 0.0;
    int maximumBlockSize = 0;
};

/** The pins a unit declares, and how much past input (in milliseconds) it wants to work on. */
struct PinLayout
{
    juce::StringArray inputs, outputs;
    int historyMs = 10;
};

/** A signal-processing block run by an audio processor: prepared, run block by block in place and
    released, all on the audio thread (or on the message thread while no device runs). */
class Unit
{
public:
    virtual ~Unit() = default;

    virtual void declarePins (PinLayout& pins) = 0;
    virtual void prepare (const PrepareSettings& settings) = 0;
    virtual void process (ProcessBuffer<float>& buffer) = 0;
    virtual void release() = 0;
};

} // namespace audio
