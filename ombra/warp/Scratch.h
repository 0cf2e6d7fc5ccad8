#pragma once

#include "ombra/warp/LiveInstances.h"

namespace ombra
{

/** The playback speed of the scratch resampler and its linear ramp towards a target speed,
    advanced once per chunk of output. Speeds run from 0 to 20 times normal. Audio thread. */
class Scratch
{
public:
    static constexpr float maxSpeed = 20.0f;

    virtual ~Scratch() = default;

    void setSampleRate (int rate) noexcept { sampleRate = rate; }

    /** Moves to speed (0 to 20) over ms milliseconds from the current speed; a time of about 0
        jumps at once. */
    void setTargetSpeed (float speed, float ms) noexcept;
    /** The same over the default ramp time. */
    void setTargetSpeed (float speed) noexcept { setTargetSpeed (speed, defaultRampMs); }

    void setDefaultRampTime (float ms) noexcept { defaultRampMs = ms; }
    float getDefaultRampTime() const noexcept { return defaultRampMs; }
    float getCurrentSpeed() const noexcept { return currentSpeed; }

    /** Steps the ramp by one chunk of n frames: the first chunk of a ramp plays at the old
        speed, and the chunk that starts n frames before its end reaches the target. */
    void advance (int frames) noexcept;

protected:
    float startSpeed = 1.0f, targetSpeed = 1.0f, currentSpeed = 1.0f, previousSpeed = 1.0f;
    int sampleRate = 44100;
    int rampElapsed = 0;
    double (*rampShape) (double) = linearRampShape;
    float rampMs = 0.0f, defaultRampMs = 0.0f;

private:
    static double linearRampShape (double progress) noexcept;
    LiveInstances<Scratch> live;
};

} // namespace ombra
