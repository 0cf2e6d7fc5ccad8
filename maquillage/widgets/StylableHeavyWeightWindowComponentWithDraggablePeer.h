#pragma once

#include "maquillage/widgets/StylableHeavyWeightWindowComponent.h"

namespace maquillage
{

/** The widget of "nativeDraggable" elements: a native window area by which the user drags the
    whole top-level window, unless that window is a full-screen skin element. */
class StylableHeavyWeightWindowComponentWithDraggablePeer : public StylableHeavyWeightWindowComponent,
                                                            private LiveInstanceCount<StylableHeavyWeightWindowComponentWithDraggablePeer>
{
public:
    juce::String getTagName() const override { return "nativeDraggable"; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

private:
    /** The top-level component, unless it is a layout holder shown full screen. */
    juce::Component* draggableWindow();

    juce::ComponentDragger dragger;
};

} // namespace maquillage
