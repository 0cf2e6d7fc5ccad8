#pragma once

#include "ombra/warp/LiveInstances.h"

namespace ombra
{

/** How a warping function splits one playback speed: the tempo factor for the time-stretcher
    and the speed factor for the resampler, whose product is the speed's magnitude. */
struct WarpResult
{
    bool reversed = false;  ///< the speed was negative
    float stretch = 1.0f;
    float pitch = 1.0f;     ///< pitch factor for the time-stretcher; every function gives 1
    float resample = 1.0f;
    float speed = 1.0f;     ///< the magnitude of the speed that was mapped

    float getSignedSpeed() const noexcept { return reversed ? -speed : speed; }
    float getSignedStretch() const noexcept { return reversed ? -stretch : stretch; }
    float getSignedResample() const noexcept { return reversed ? -resample : resample; }

    LiveInstances<WarpResult> live;
};

} // namespace ombra
