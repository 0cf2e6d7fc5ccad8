#pragma once

#include "lube/ui/ComponentBox.h"

namespace lube
{

/** Three children in a row: a centre of the ratio's share of the room (or -ratio pixels for a
    ratio of 0 or below) between two equal sides; reversed rows put the last child first. */
class ButterflyBox : public ComponentBox
{
public:
    explicit ButterflyBox (float ratio = 0.5f) : ComponentBox (0.0f), ratio (ratio) {}

    void setRatio (float newRatio);

    void paintPlaceholder (juce::Graphics& g) override { g.fillAll (juce::Colours::blue.withAlpha (0.2f)); }
    void layout() override;
    int getMaxChildren() const override { return 3; }

private:
    float ratio;
};

} // namespace lube
