#pragma once

#include "services/settings/PlaneTransformEditorComponent.h"

namespace settings
{

/** One round handle of the plane-transform editor, 30 by 30 pixels, that the user drags inside the
    editor. Its centre is kept in proportions of the editor's size; only the user's drags change them,
    so the editor placing the handle never does. Message thread. */
class PlaneTransformEditorComponent::CornerDragger : public juce::Component
{
public:
    /** The label names the handle; the reference corner is in proportions of the editor. */
    CornerDragger (const juce::String& label, juce::Point<float> referenceCorner);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    float posX = 0.0f, posY = 0.0f;
    const float refX, refY;

    juce::Point<int> getCentre() const { return getBounds().getCentre(); }
    const juce::String& getLabel() const noexcept { return label; }

private:
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentDragger dragger;
    juce::String label;
    juce::Colour labelColour { juce::Colours::black };
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CornerDragger)
};

} // namespace settings
