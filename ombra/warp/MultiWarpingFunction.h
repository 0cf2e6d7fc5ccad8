#pragma once

#include "ombra/warp/WarpingFunction.h"

namespace ombra
{

/** Stands for whichever shared warping function is selected (the resampling one at first), so
    that a warping source can switch modes without owning functions. */
class MultiWarpingFunction
{
public:
    /** Selects the shared function at index; an index outside the table is ignored. */
    void select (int index) noexcept;

    /** The table index of the selected function. */
    int getSelectedIndex() const noexcept;

    /** The selected function's signed mapping. */
    WarpResult map (float speed) const { return WarpingFunction::mapSigned (*selected, speed); }

private:
    const WarpingFunction* selected = WarpingFunction::getShared (0);
    LiveInstances<MultiWarpingFunction> live;
};

} // namespace ombra
