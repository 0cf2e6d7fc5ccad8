#pragma once

#include "ombra/warp/WarpingFunction.h"

namespace ombra
{

/** Keeps the pitch by time-stretching between minStretch and maxStretch; beyond them the
    stretch holds at the limit and resampling makes up the rest. */
class StretchWarpingFunction : public WarpingFunction
{
public:
    StretchWarpingFunction() = default;
    StretchWarpingFunction (float minStretch, float maxStretch) noexcept;

    WarpResult map (float speed) const override;

private:
    float minStretch = 0.1f, maxStretch = 2.0f;
    LiveInstances<StretchWarpingFunction> live;
};

} // namespace ombra
