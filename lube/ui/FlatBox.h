#pragma once

#include "lube/ui/ComponentBox.h"

namespace lube
{

/** Its children in a row, all the same size. */
class FlatBox : public ComponentBox
{
public:
    explicit FlatBox (float spacing = 0.0f) : ComponentBox (spacing) {}

    void paintPlaceholder (juce::Graphics& g) override { g.fillAll (juce::Colours::red.withAlpha (0.2f)); }
    void layout() override { layoutFlat(); }
};

} // namespace lube
