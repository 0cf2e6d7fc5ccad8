#pragma once

#include "lube/ui/ComponentBox.h"

namespace lube
{

/** Sizes its one child within limits inside the box, at the top left or centred. */
class ConstrainingBox : public ComponentBox
{
public:
    ConstrainingBox() : ComponentBox (0.0f) {}

    /** Takes effect at the next layout. */
    void setSizeLimits (int minimumWidth, int minimumHeight, int maximumWidth, int maximumHeight,
                        bool centreHorizontally, bool centreVertically);

    void paintPlaceholder (juce::Graphics&) override {}
    void layout() override;
    int getMaxChildren() const override { return 1; }

private:
    juce::ComponentBoundsConstrainer constrainer;
    bool centreHorizontally = false;
    bool centreVertically = false;
};

} // namespace lube
