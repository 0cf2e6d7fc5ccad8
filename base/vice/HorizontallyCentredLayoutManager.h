#pragma once

#include "base/vice/LayoutManager.h"

namespace vice
{

/** Fixed-size items as one row centred horizontally in the area. */
class HorizontallyCentredLayoutManager : public LayoutManager
{
public:
    void layout (juce::Rectangle<int> area) override { layoutCentredRow (area); }
};

} // namespace vice
