#pragma once

#include "maquillage/layout/LayoutBool.h"
#include "maquillage/layout/LayoutInt.h"
#include "maquillage/layout/LayoutPosition.h"

namespace maquillage
{

/** What the layout computed for a component: its visibility, its bounds in pixels (each stamped
    with the pass that computed it) and the desktop mode in force. Message thread only. */
class LayoutComponentDisplayedStyle : private LiveInstanceCount<LayoutComponentDisplayedStyle>
{
public:
    virtual ~LayoutComponentDisplayedStyle() = default;

    LayoutBool visible { true };
    LayoutPosition x, y, width, height;
    LayoutInt isOnDesktop;
};

} // namespace maquillage
