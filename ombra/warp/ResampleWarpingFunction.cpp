#include "ombra/warp/ResampleWarpingFunction.h"

namespace ombra
{

WarpResult ResampleWarpingFunction::map (float speed) const
{
    WarpResult result;
    result.resample = speed;
    result.speed = speed;
    return result;
}

} // namespace ombra
