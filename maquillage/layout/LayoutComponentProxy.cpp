/*
 * Sizes the scrolled content to the union of its children and the visible area, and passes wheel
 * turns up the parent chain. A moved child recomputes the size, a parent resize can only enlarge
 * it, and a resize of the content makes the owning layout component reapply its relative scroll
 * position.
 */
#include "maquillage/layout/LayoutComponentProxy.h"

namespace maquillage
{

LayoutComponentProxy::LayoutComponentProxy (const LayoutComponentStyle* style) : LayoutComponent (nullptr, style, nullptr, true)
{
}

void LayoutComponentProxy::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    auto steps = wheel;

    if (auto* first = getLayoutChild (0); first != nullptr && wheel.deltaY != 0.0f)
        steps.deltaY = wheel.deltaY > 0.0f ? (float) first->getHeight() : (float) -first->getHeight();

    juce::Component::mouseWheelMove (event, steps);
}

void LayoutComponentProxy::childBoundsChanged (juce::Component*)
{
    auto* visibleArea = getParentComponent();

    if (visibleArea == nullptr)
        return;

    // Overflow on either axis leads to a second measurement, in which children of 100% width can
    // give up the thickness of the scroll bar. A child of 300 by 500 at the origin of a 400 by 200
    // area makes the content 400 by 500.
    auto needed = getChildrenBounds (false, false);

    if (needed.getHeight() > visibleArea->getHeight() || needed.getWidth() > visibleArea->getWidth())
        needed = getChildrenBounds (true, false);

    const auto area = needed.getUnion (visibleArea->getLocalBounds());
    setSize (area.getWidth(), area.getHeight());
}

void LayoutComponentProxy::parentSizeChanged()
{
    if (auto* visibleArea = getParentComponent())
        setSize (juce::jmax (getWidth(), visibleArea->getWidth()), juce::jmax (getHeight(), visibleArea->getHeight()));
}

void LayoutComponentProxy::resized()
{
    LayoutComponent::resized();

    if (auto* owner = findParentComponentOfClass<LayoutComponent>())
        owner->restoreRelativeScrollPosition();
}

} // namespace maquillage
