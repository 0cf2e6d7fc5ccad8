#pragma once

#include "base/vice/LayoutManager.h"

namespace vice
{

/** Items side by side from left to right. */
class HorizontalLayoutManager : public LayoutManager
{
public:
    void layout (juce::Rectangle<int> area) override { layoutInLine (area, Axis::horizontal); }
};

} // namespace vice
