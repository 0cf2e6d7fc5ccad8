#pragma once

#include "lube/ui/FlatBox.h"

namespace lube
{

/** Two children in a row: the first gets the ratio's share of the room, or, for a ratio of 0 or
    below, exactly -ratio pixels; the second the rest. Other counts of children lie flat. */
class DualBox : public FlatBox
{
public:
    explicit DualBox (float ratio = 0.5f) : ratio (ratio) {}

    void setRatio (float newRatio);
    /** The second child's share. */
    void setRatioOfSecond (float share) { setRatio (1.0f - share); }

    void paintPlaceholder (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff008000).withAlpha (0.2f)); }
    void layout() override;
    int getMaxChildren() const override { return 2; }

private:
    float ratio;
};

} // namespace lube
