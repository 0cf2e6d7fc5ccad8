#include "maquillage/widgets/DebugOverlayComponent.h"

#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/widgets/LayoutDebugWindow.h"

namespace maquillage
{

DebugOverlayComponent::DebugOverlayComponent (LayoutDebugWindow* debugWindow) : window (debugWindow)
{
    setInterceptsMouseClicks (true, false);
}

juce::Component* DebugOverlayComponent::findComponentAt (juce::Component& component, juce::Point<float> point)
{
    if (! component.isVisible() || ! component.getLocalBounds().toFloat().contains (point))
        return nullptr;

    for (int i = component.getNumChildComponents(); --i >= 0;)
    {
        auto& child = *component.getChildComponent (i);
        auto local = point;
        if (child.isTransformed())
            local = local.transformedBy (child.getTransform().inverted());
        local -= child.getPosition().toFloat();
        if (auto* found = findComponentAt (child, local))
            return found;
    }
    return &component;
}

juce::Component* DebugOverlayComponent::componentUnder (const juce::MouseEvent& event) const
{
    if (body == nullptr)
        return nullptr;
    return findComponentAt (*body, body->getLocalPoint (this, event.position));
}

void DebugOverlayComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (highlightColour));
    g.fillRect (highlight);
}

void DebugOverlayComponent::mouseMove (const juce::MouseEvent& event)
{
    if (body == nullptr)
        return;
    if (auto* found = componentUnder (event))
        highlight = getLocalArea (found, found->getLocalBounds());
    else
        highlight.setSize (0, 0);
    repaint();
}

void DebugOverlayComponent::mouseDown (const juce::MouseEvent& event)
{
    auto* found = componentUnder (event);
    if (found == nullptr || window == nullptr)
        return;
    if (auto* holder = dynamic_cast<LayoutComponent*> (found->getParentComponent()))
        window->showComponentProperties (holder);
}

} // namespace maquillage
