#include "lube/ui/ButterflyBox.h"

#include <cmath>

namespace lube
{

void ButterflyBox::setRatio (float newRatio)
{
    if (newRatio == ratio)
        return;

    ratio = newRatio;
    layout();
}

void ButterflyBox::layout()
{
    const auto m = getMargin();
    const auto avail = getAlong() - 4 * m;
    const auto centre = (int) std::lrint (ratio > 0.0f ? (float) avail * ratio : -ratio);
    const auto side = (avail - centre) / 2;
    const int sizes[] = { side, centre, side };
    auto pos = m + (avail - 2 * side - centre) / 2;

    for (int k = 0; k < 3; ++k)
    {
        const auto index = isReversed() ? 2 - k : k;

        if (auto* child = getChildComponent (index))
            placeInRow (*child, pos, sizes[k]);

        pos += sizes[k] + m;
    }
}

} // namespace lube
