#include "lube/ui/ConstrainingBox.h"

namespace lube
{

void ConstrainingBox::setSizeLimits (int minimumWidth, int minimumHeight, int maximumWidth, int maximumHeight,
                                     bool shouldCentreHorizontally, bool shouldCentreVertically)
{
    constrainer.setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    centreHorizontally = shouldCentreHorizontally;
    centreVertically = shouldCentreVertically;
}

void ConstrainingBox::layout()
{
    auto* child = getContent();

    if (child == nullptr)
        return;

    constrainer.setBoundsForComponent (child, getLocalBounds(), false, false, true, true);
    const auto x = centreHorizontally ? (int) (getWidth() * 0.5) - child->getWidth() / 2 : 0;
    const auto y = centreVertically ? (int) (getHeight() * 0.5) - child->getHeight() / 2 : 0;
    child->setTopLeftPosition (x, y);
}

} // namespace lube
