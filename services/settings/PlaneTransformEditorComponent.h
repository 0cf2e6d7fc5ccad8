#pragma once

#include "services/settings/PropertyComponent.h"

#include <array>
#include <memory>

namespace settings
{

/** A black board with a white reference rectangle and four handles, "TL", "TR", "BR" and "BL", that
    the user drags; the blue quadrilateral through them shows the distortion. The value is the text of
    the four corners in that order, "x,y" each, separated by ";"; "0,0;1,0;1,1;0,1" is no distortion,
    with every handle on its corner of the rectangle. A stored corner mirrors its handle about the
    reference corner (moving a handle right stores a smaller x).

    The value is read once, when the editor is built; a value that is not four pairs of finite
    numbers reads as no distortion, as an empty one does. Every placement of the handles (building,
    resizing, dragging) writes it; a double-click puts every handle back on its reference corner.
    Message thread. */
class PlaneTransformEditorComponent : public juce::Component,
                                      public PropertyComponent
{
public:
    class CornerDragger;

    enum Corner
    {
        topLeft = 0,
        topRight,
        bottomRight,
        bottomLeft,
        numCorners
    };

    /** The reference rectangle, in proportions of the editor's size. */
    static constexpr float refX = 0.25f, refY = 0.25f, refWidth = 0.5f, refHeight = 0.5f;

    explicit PlaneTransformEditorComponent (PropertyValue& value);
    ~PlaneTransformEditorComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

    CornerDragger& getCorner (int corner) const { return *corners[(size_t) corner]; }

    /** The text of a number as the value stores it: a single-precision float, up to ten significant digits. */
    static juce::String formatNumber (float number);

private:
    /** Later changes of the value do not move the handles. */
    void refreshFromValue() override {}

    void readValue();
    void writeValue();
    juce::Point<float> toPosition (const CornerDragger& corner, juce::Point<float> stored) const;
    juce::Point<float> toStored (const CornerDragger& corner) const;

    std::array<std::unique_ptr<CornerDragger>, numCorners> corners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaneTransformEditorComponent)
};

} // namespace settings
