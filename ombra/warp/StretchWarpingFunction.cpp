/*
 * Splits a speed into a stretch held within the limits and, outside them, a resampling factor that
 * multiplies with it to give the speed.
 */
#include "ombra/warp/StretchWarpingFunction.h"

namespace ombra
{

StretchWarpingFunction::StretchWarpingFunction (float minimum, float maximum) noexcept
    : minStretch (minimum), maxStretch (maximum)
{
}

WarpResult StretchWarpingFunction::map (float speed) const
{
    WarpResult result;
    result.speed = speed;

    if (speed < minStretch)
    {
        result.stretch = minStretch;
        result.resample = speed / minStretch;
    }
    else if (speed > maxStretch)
    {
        result.stretch = maxStretch;
        // With a maximum of 2, speed 3 gives stretch 2 and resample 1.5.
        result.resample = speed / maxStretch;
    }
    else
    {
        result.stretch = speed;
    }

    return result;
}

} // namespace ombra
