#pragma once

#include "ombra/warp/WarpingFunction.h"

namespace ombra
{

/** Plays every speed by resampling alone: speed and pitch change together. */
class ResampleWarpingFunction : public WarpingFunction
{
public:
    WarpResult map (float speed) const override;

private:
    LiveInstances<ResampleWarpingFunction> live;
};

} // namespace ombra
