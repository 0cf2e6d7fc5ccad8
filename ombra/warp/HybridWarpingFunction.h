#pragma once

#include "ombra/warp/WarpingFunction.h"

namespace ombra
{

/** Stretches near normal speed and resamples far from it: resampling only below resampleBelow
    and above resampleAbove, stretching only from stretchFrom to stretchTo, and between them a
    resampling factor on a straight line with the stretch making up the rest. */
class HybridWarpingFunction : public WarpingFunction
{
public:
    HybridWarpingFunction (double resampleBelow, double stretchFrom, double stretchTo, double resampleAbove) noexcept;

    WarpResult map (float speed) const override;

private:
    double resampleBelow, stretchFrom, stretchTo, resampleAbove;
    double lowSlope, lowOffset, highSlope, highOffset;
    LiveInstances<HybridWarpingFunction> live;
};

} // namespace ombra
