#include "lube/ui/DualBox.h"

#include <cmath>

namespace lube
{

void DualBox::setRatio (float newRatio)
{
    if (newRatio == ratio)
        return;

    ratio = newRatio;
    layout();
}

void DualBox::layout()
{
    if (getNumChildComponents() != 2)
    {
        layoutFlat();
        return;
    }

    const auto m = getMargin();
    const auto avail = getAlong() - 3 * m;
    const auto first = ratio > 0.0f ? (int) std::floor ((float) avail * ratio) : (int) std::lrint (-ratio);
    placeInRow (*getChildComponent (0), m, first);
    placeInRow (*getChildComponent (1), m + first + m, avail - first);
}

} // namespace lube
