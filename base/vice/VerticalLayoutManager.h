#pragma once

#include "base/vice/LayoutManager.h"

namespace vice
{

/** Items one below the other from top to bottom. */
class VerticalLayoutManager : public LayoutManager
{
public:
    void layout (juce::Rectangle<int> area) override { layoutInLine (area, Axis::vertical); }
};

} // namespace vice
