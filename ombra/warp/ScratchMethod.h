#pragma once

#include "ombra/AlignedAudioBuffer.h"
#include "ombra/warp/Scratch.h"
#include "ombra/warp/ScratchGain.h"
#include "ombra/warp/SincInterpolator.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace ombra
{

/** The scratch resampler: reads a source at the ramped speed of its Scratch base through a
    windowed-sinc interpolator over a short interleaved input history, in chunks of 8 frames,
    and scales the result by its speed gain. Audio thread, except construction. */
class ScratchMethod : public Scratch
{
public:
    static constexpr int lookBehind = 101, chunkFrames = 8;
    static constexpr int historyFrames = 2 * lookBehind + chunkFrames * (int) maxSpeed;
    /** The longest chunk at a steady speed of 1: it needs the room of a chunk at maxSpeed. */
    static constexpr int longestSteadyChunk = chunkFrames * (int) maxSpeed;

    explicit ScratchMethod (int channels);

    /** A new source, with resetNow, also empties the history. */
    void setSource (juce::AudioSource* source, bool resetNow);
    bool hasSource() const noexcept { return source != nullptr; }
    juce::AudioSource* getSource() const noexcept { return source; }

    /** Empties the history; the next output starts at the source's next frame. */
    virtual void reset();

    /** Writes frames interleaved output frames; returns the number written. */
    virtual int process (float* interleaved, int frames);

    /** Input samples (frames x channels) the output samples n need at the current speed. */
    virtual int getRequiredInputFrames (int n);

    void setSpeedGainFunction (int index) noexcept { gain.setFunction (index); }

    /** Source frames travelled since last taken, then 0. */
    double takeMovedDistance() noexcept;

private:
    std::vector<float> history;
    SincInterpolator interpolator;
    double readPos = lookBehind;
    int lastHalfWidth = 0;
    const int channels;
    juce::AudioSource* source = nullptr;
    AlignedAudioBuffer fetchBuffer;
    double movedDistance = 0.0;
    ScratchGain gain;
    LiveInstances<ScratchMethod> live;

    void processChunk (float* out, int n);
    void fetch (int frames);
    static void addGuardNoise (float* samples, int count) noexcept;
};

} // namespace ombra
