/*
 * Moves the top-level window with the mouse, asking draggableWindow() anew on both press and drag.
 */
#include "maquillage/widgets/StylableHeavyWeightWindowComponentWithDraggablePeer.h"

#include "maquillage/layout/LayoutComponent.h"

namespace maquillage
{

juce::Component* StylableHeavyWeightWindowComponentWithDraggablePeer::draggableWindow()
{
    auto* top = getTopLevelComponent();
    auto* holder = dynamic_cast<LayoutComponent*> (top);
    // An isOnDesktop value of 2 or more yields null, so both handlers do nothing; with 1, or a top
    // level that is no LayoutComponent, the window moves.
    return holder != nullptr && holder->describedStyle.isOnDesktop.getValue() >= 2 ? nullptr : top;
}

void StylableHeavyWeightWindowComponentWithDraggablePeer::mouseDown (const juce::MouseEvent& e)
{
    if (auto* window = draggableWindow())
        dragger.startDraggingComponent (window, e);
}

void StylableHeavyWeightWindowComponentWithDraggablePeer::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* window = draggableWindow())
        dragger.dragComponent (window, e, nullptr);
}

} // namespace maquillage
