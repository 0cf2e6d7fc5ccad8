#include "maquillage/layout/NativeProxyComponent.h"

namespace maquillage
{

//==============================================================================================
// The owner's side

void LayoutComponent::makeNativeProxy()
{
    auto* behaviour = getBehaviour();

    if (nativeProxy != nullptr || behaviour == nullptr || ! behaviour->needsNativeProxy())
        return;

    nativeProxy = std::make_unique<NativeProxyComponent> (*this);
    const auto name = getId() + "-NativeProxyComponent";
    nativeProxy->setName (name);
    nativeProxy->setComponentID (name);
}

void LayoutComponent::moveChildrenIntoNativeProxy()
{
    auto* behaviour = getBehaviour();

    if (nativeProxy == nullptr || behaviour == nullptr || ! behaviour->needsNativeProxy())
        return;

    // From the end: taking a child out runs this again for those before it, which so arrive
    // first and keep their order.
    for (int i = getNumChildComponents(); --i >= 0;)
    {
        auto* child = getChildComponent (i);

        if (child == nullptr || child == hostedComponent || child == viewport.get())
            continue;

        nativeProxy->attach();
        removeChildComponent (child);
        nativeProxy->addAndMakeVisible (child);
    }
}

LayoutComponent* LayoutComponent::getLayoutParent() const
{
    if (auto* proxy = dynamic_cast<NativeProxyComponent*> (getParentComponent()))
        return &proxy->getOwner();

    return findParentComponentOfClass<LayoutComponent>();
}

//==============================================================================================
// The proxy

LayoutComponent::NativeProxyComponent::NativeProxyComponent (LayoutComponent& ownerToCarryFor) : DropForwarder (ownerToCarryFor)
{
}

LayoutComponent::NativeProxyComponent::~NativeProxyComponent()
{
    cancelPendingUpdate();

    if (attached)
    {
        owner.removeComponentListener (this);
        stopWatchingWindows();
    }

    // The carried children are the owner's: they go as they would have gone with it.
    for (int i = getNumChildComponents(); --i >= 0;)
    {
        auto* child = getChildComponent (i);
        removeChildComponent (child);

        if (owner.ownsChildren)
            delete child;
        else
            delete dynamic_cast<LayoutComponent*> (child);
    }

    removeFromDesktop();
}

void LayoutComponent::NativeProxyComponent::attach()
{
    if (attached)
        return;

    setVisible (true);
    setBounds (0, 0, 100, 100);
    desktopStyleFlags = windowFlags;
    owner.addComponentListener (this);
    watchWindows();

    // A temporary window is never managed: it stays where it is raised, which followOwner does
    // whenever the owner or its window moves or comes to the front.
    addToDesktop (desktopStyleFlags);
    attached = true;
    followOwner();
    triggerAsyncUpdate();
}

void LayoutComponent::NativeProxyComponent::watchWindows()
{
    stopWatchingWindows();
    ownerPeerComponent = owner.getTopLevelComponent();

    if (auto* parent = owner.findParentComponentOfClass<LayoutComponent>())
        if (auto* widget = parent->getHostedComponent())
            parentWidgetPeerComponent = widget->getTopLevelComponent();

    for (auto* window : { ownerPeerComponent, parentWidgetPeerComponent })
        if (window != nullptr)
            window->addComponentListener (this);
}

void LayoutComponent::NativeProxyComponent::stopWatchingWindows()
{
    // The owner itself may be a top-level component: it stays watched.
    for (auto* window : { ownerPeerComponent, parentWidgetPeerComponent })
        if (window != nullptr && window != &owner)
            window->removeComponentListener (this);

    ownerPeerComponent = nullptr;
    parentWidgetPeerComponent = nullptr;
}

void LayoutComponent::NativeProxyComponent::followOwner()
{
    // Showing, not just visible: a window left over a hidden owner would float over nothing.
    setVisible (owner.isShowing());
    setBounds (owner.getScreenBounds());
    toFront (false);
}

void LayoutComponent::NativeProxyComponent::followChildOpacity()
{
    if (! owner.isShowing())
        return;

    if (auto* child = dynamic_cast<LayoutComponent*> (getChildComponent (0)))
        if (auto* widget = child->getHostedComponent())
            setAlpha (widget->getAlpha());
}

void LayoutComponent::NativeProxyComponent::childrenChanged()
{
    followChildOpacity();
}

void LayoutComponent::NativeProxyComponent::componentMovedOrResized (juce::Component&, bool, bool)
{
    followOwner();
}

void LayoutComponent::NativeProxyComponent::componentBroughtToFront (juce::Component&)
{
    triggerAsyncUpdate();
}

void LayoutComponent::NativeProxyComponent::componentVisibilityChanged (juce::Component&)
{
    followOwner();
}

void LayoutComponent::NativeProxyComponent::componentParentHierarchyChanged (juce::Component&)
{
    // The owner may have moved into another window, or its window onto the desktop.
    watchWindows();
    followOwner();
}

void LayoutComponent::NativeProxyComponent::componentBeingDeleted (juce::Component& component)
{
    if (&component == ownerPeerComponent)
        ownerPeerComponent = nullptr;

    if (&component == parentWidgetPeerComponent)
        parentWidgetPeerComponent = nullptr;
}

void LayoutComponent::NativeProxyComponent::handleAsyncUpdate()
{
    toFront (false);
}

} // namespace maquillage
