#pragma once

#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/layout/StylableGenericComponent.h"

namespace maquillage
{

class LayoutComponent;

/** The widget of "splitter" elements: a bar between two sibling elements that the user drags to
    move space from one to the other. As tall as its container it shares width, as wide as its
    container it shares height (within the siblings' height limits); a splitter without a sibling
    on both sides does nothing. Message thread only. */
class StylableSplitterComponent : public StylableGenericComponent, private LiveInstanceCount<StylableSplitterComponent>
{
public:
    juce::String getTagName() const override { return "splitter"; }
    bool interceptsMouseClicks() const override { return true; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool isBeingDragged() const noexcept { return isDragging; }

private:
    struct Neighbours
    {
        LayoutComponent* container = nullptr;
        LayoutComponent* previous = nullptr;
        LayoutComponent* next = nullptr;
    };

    Neighbours findNeighbours() const;
    void shareWidth (const Neighbours& around, int distance);
    void shareHeight (const Neighbours& around, int distance);

    int lastDistanceX = 0, lastDistanceY = 0;
    bool isDragging = false;
};

} // namespace maquillage
