#include "maquillage/widgets/DebugBodyProxyComponent.h"

namespace maquillage
{

DebugBodyProxyComponent::DebugBodyProxyComponent (LayoutDebugWindow* window) : overlay (window)
{
    addChildComponent (overlay);
}

DebugBodyProxyComponent::~DebugBodyProxyComponent()
{
    setBody (nullptr);
}

void DebugBodyProxyComponent::setBody (juce::Component* newBody)
{
    if (body != nullptr && body->getParentComponent() == this)
        removeChildComponent (body.getComponent());
    body = newBody;
    overlay.setBody (newBody);
    if (body != nullptr)
    {
        addAndMakeVisible (newBody, 0);
        body->setBounds (getLocalBounds());
    }
    overlay.toFront (false);
}

void DebugBodyProxyComponent::setDebugTracking (bool on)
{
    tracking = on;
    overlay.setVisible (on);
    repaint();
}

void DebugBodyProxyComponent::resized()
{
    if (body != nullptr)
        body->setBounds (getLocalBounds());
    overlay.setBounds (getLocalBounds());
}

} // namespace maquillage
