#include "ombra/warp/Scratch.h"

#include <algorithm>
#include <cmath>

namespace ombra
{

void Scratch::setTargetSpeed (float speed, float ms) noexcept
{
    rampMs = ms;
    // Below 0 (or not a number) the resampler would read its history backwards.
    targetSpeed = std::isnan (speed) ? 0.0f : std::clamp (speed, 0.0f, maxSpeed);

    if (std::abs (ms) <= 1.0f / (float) (1 << 23))
        currentSpeed = startSpeed = targetSpeed;
    else
        startSpeed = currentSpeed;

    rampElapsed = 0;
}

void Scratch::advance (int frames) noexcept
{
    previousSpeed = currentSpeed;

    if (startSpeed == targetSpeed)
    {
        rampElapsed = 0;
        currentSpeed = targetSpeed;
        return;
    }

    const auto length = (int) std::nearbyint ((float) sampleRate * rampMs / 1000.0f);

    if (rampElapsed >= length)
    {
        startSpeed = currentSpeed = targetSpeed;
        rampElapsed = 0;
        return;
    }

    const double progress = length == frames ? 1.0 : (double) rampElapsed / (double) (length - frames);
    const double f = std::clamp (rampShape (progress), 0.0, 1.0);
    rampElapsed += frames;
    currentSpeed = startSpeed + (targetSpeed - startSpeed) * (float) f;
}

double Scratch::linearRampShape (double progress) noexcept
{
    return std::clamp (progress, 0.0, 1.0);
}

} // namespace ombra
