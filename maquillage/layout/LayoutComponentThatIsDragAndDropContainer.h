#pragma once

#include "maquillage/layout/LayoutComponent.h"

namespace maquillage
{

/** The body's layout component: drags started anywhere in the skin run through it. */
class LayoutComponentThatIsDragAndDropContainer : public LayoutComponent, public juce::DragAndDropContainer
{
public:
    using LayoutComponent::LayoutComponent;
};

} // namespace maquillage
