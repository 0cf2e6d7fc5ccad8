#include "ombra/warp/MultiWarpingFunction.h"

namespace ombra
{

void MultiWarpingFunction::select (int index) noexcept
{
    if (auto* function = WarpingFunction::getShared (index))
        selected = function;
}

int MultiWarpingFunction::getSelectedIndex() const noexcept
{
    for (int i = 0; i < WarpingFunction::numShared; ++i)
        if (WarpingFunction::getShared (i) == selected)
            return i;

    return WarpingFunction::numShared;
}

} // namespace ombra
