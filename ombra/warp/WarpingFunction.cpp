/*
 * Folds a signed speed onto functions that map only speeds of 0 or more, and hands out the three
 * shared const functions by table index, answering null for an index outside 0 to 2.
 */
#include "ombra/warp/WarpingFunction.h"

#include "ombra/warp/HybridWarpingFunction.h"
#include "ombra/warp/ResampleWarpingFunction.h"
#include "ombra/warp/StretchWarpingFunction.h"

#include <cmath>

namespace ombra
{

WarpResult WarpingFunction::mapSigned (const WarpingFunction& function, float speed)
{
    // The sign bit is tested, not speed < 0, which is false for -0: that speed maps as 0 and still
    // comes out reversed.
    if (! std::signbit (speed))
        return function.map (speed);

    auto result = function.map (-speed);
    result.reversed = true;
    return result;
}

const WarpingFunction* WarpingFunction::getShared (int index)
{
    // Function-local statics: built on first use, thread-safely, and destroyed at exit.
    static const ResampleWarpingFunction resample;
    static const StretchWarpingFunction stretch (0.1f, 2.0f);
    static const HybridWarpingFunction hybrid (1.0 / 3.0, 2.0 / 3.0, 4.0 / 3.0, 5.0 / 3.0);
    static const WarpingFunction* const table[numShared] { &resample, &stretch, &hybrid };

    return index >= 0 && index < numShared ? table[index] : nullptr;
}

} // namespace ombra
