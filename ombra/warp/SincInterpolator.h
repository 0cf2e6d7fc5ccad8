#pragma once

#include "ombra/warp/LiveInstances.h"

namespace ombra
{

/** Band-limited interpolation of interleaved frames (one or two channels) with a Kaiser-windowed
    sinc that reaches five input periods to each side, widened by the step when it is above 1
    so that reading faster does not alias. Audio thread. */
class SincInterpolator
{
public:
    /** Builds the shared coefficient table on first use, off the audio thread. */
    explicit SincInterpolator (int channels);

    /** Writes frames output frames read from history (historyFrames long) at position,
        position + step, ...; the filter reaches 5 x max(step, 1) frames to each side, never
        beyond the history. A step of 0 repeats the last frame written; a step of exactly 1 from a
        whole position copies the history's frames. */
    void process (float* out, const float* history, int historyFrames, int frames, double position, double step) noexcept;

    double ratio = 1.0;

private:
    int channels;
    float lastLeft = 0.0f, lastRight = 0.0f;
    int historyLength = 0;
    LiveInstances<SincInterpolator> live;

    /** Sums history frames outwards from `frame` in direction (+1 or -1), the first tap at
        table position g, each further one spacing on. */
    void sumSide (const float* history, int frame, int direction, double g, double spacing, double* sums) const noexcept;
    /** Copies the frames from the whole position p at a step of 1; false, writing nothing, when p is
        not whole or the frames are not all in the history. */
    bool passThrough (float* out, const float* history, int frames, double p) noexcept;
};

} // namespace ombra
