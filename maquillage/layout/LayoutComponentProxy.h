#pragma once

#include "maquillage/layout/LayoutComponent.h"

namespace maquillage
{

/** The scrolled content of a layout component with "overflow": the viewport's viewed component,
    holding the element's children. It grows to hold them all and never shrinks below the
    viewport. Message thread only. */
class LayoutComponentProxy : public LayoutComponent, private LiveInstanceCount<LayoutComponentProxy>
{
public:
    /** A component without widget, with the style, owning its children. */
    explicit LayoutComponentProxy (const LayoutComponentStyle* style);

    /** A wheel turn scrolls by the height of the first child. */
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    void parentSizeChanged() override;
};

} // namespace maquillage
