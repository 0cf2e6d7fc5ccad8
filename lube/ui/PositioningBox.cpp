/*
 * Pairs children with stored bounds by index and places them.
 */
#include "lube/ui/PositioningBox.h"

namespace lube
{

void PositioningBox::addBounds (const vice::BoundsSpec& bounds)
{
    boundsList.push_back (bounds);
}

void PositioningBox::layout()
{
    // Children without bounds, or bounds without a child, are left alone.
    const auto count = std::min ((int) boundsList.size(), getNumChildComponents());

    for (int i = 0; i < count; ++i)
        getChildComponent (i)->setBounds (boundsList[(size_t) i].computeBounds (getLocalBounds()));
}

} // namespace lube
