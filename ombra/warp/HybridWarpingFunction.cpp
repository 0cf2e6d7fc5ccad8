#include "ombra/warp/HybridWarpingFunction.h"

namespace ombra
{

HybridWarpingFunction::HybridWarpingFunction (double below, double from, double to, double above) noexcept
    : resampleBelow (below), stretchFrom (from), stretchTo (to), resampleAbove (above),
      lowSlope ((1.0 - below) / (from - below)), lowOffset (below - lowSlope * below),
      highSlope ((above - 1.0) / (above - to)), highOffset (1.0 - highSlope * to)
{
}

WarpResult HybridWarpingFunction::map (float speed) const
{
    WarpResult result;
    result.speed = speed;
    const double x = speed;

    if (x < resampleBelow || x > resampleAbove)
    {
        result.resample = speed;
    }
    else if (x < stretchFrom || x > stretchTo)
    {
        result.resample = (float) (x < stretchFrom ? x * lowSlope + lowOffset : x * highSlope + highOffset);
        result.stretch = speed / result.resample;
    }
    else
    {
        result.stretch = speed;
    }

    return result;
}

} // namespace ombra
