#pragma once

#include "maquillage/layout/LayoutComponentDropForwarder.h"

namespace maquillage
{

/** Carries the children of an element whose widget is a native window, which nothing light-weight
    can be drawn over: a borderless window of its own, kept over the owner on screen and in front
    of the owner's window. Clicks and keys go through it to the native window below; item and file
    drags over it are the owner's. Made with the widget, attached (put on screen) when the first
    child moves in. Message thread only. */
class LayoutComponent::NativeProxyComponent : public juce::Component,
                                              public juce::ComponentListener,
                                              public LayoutComponent::DropForwarder,
                                              private juce::AsyncUpdater
{
public:
    /** A temporary window that takes no clicks or keys: the toolkit's window flags. */
    static constexpr int windowFlags = 1030;

    explicit NativeProxyComponent (LayoutComponent& owner);
    ~NativeProxyComponent() override;

    /** Puts the window over the owner and starts following the owner and the windows of the owner
        and of its parent element's widget; nothing when already attached. */
    void attach();
    bool isAttached() const noexcept { return attached; }

    /** The window flags in force: 0 until attached. */
    int getDesktopStyleFlags() const noexcept { return desktopStyleFlags; }

    /** Takes the opacity of the widget of the owner's first carried child, while the owner is on
        screen. */
    void followChildOpacity();

    void childrenChanged() override;

    // juce::ComponentListener
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBroughtToFront (juce::Component&) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

private:
    void handleAsyncUpdate() override;

    /** Shown while the owner is, at the owner's screen bounds, in front without focus. */
    void followOwner();

    /** Listens to the top-level components of the owner and of its parent element's widget. */
    void watchWindows();
    void stopWatchingWindows();

    bool attached = false;
    juce::Component* ownerPeerComponent = nullptr;
    juce::Component* parentWidgetPeerComponent = nullptr;
    int desktopStyleFlags = 0;
};

} // namespace maquillage
