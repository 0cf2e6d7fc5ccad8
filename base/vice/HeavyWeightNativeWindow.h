#pragma once

#include "base/vice/HeavyWeightWindowContext.h"
#include "platform/x11/X11ChildWindow.h"

#include <juce_events/juce_events.h>

namespace vice
{

/** The native child window of a HeavyWeightWindowComponent: an X window under the top-level
    peer's window, placed in unscaled component pixels and scaled here to physical pixels.
    A hidden window is unmapped and detached to the root window, so it outlives its parent. */
class HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow : public juce::MessageListener
{
public:
    /** Creates the window, unmapped, under parent (an X window id). */
    NativeWindow (unsigned long parentWindow, HeavyWeightWindowContext& ownerContext);
    ~NativeWindow() override;

    /** The X window id as a pointer; null when creation failed or the window died with its parent. */
    void* getHandle() const noexcept;

    unsigned long getParent() const noexcept { return parent; }

    /** Makes newParent the window's parent; a hidden window only remembers it until it is shown,
        a shown one moves there at the stored bounds. Returns false when the server refused. */
    bool setParent (unsigned long newParent);

    /** Places the window over bounds, relative to the top-level component. Any thread: other
        threads post the request to the message thread. */
    void setWindowPos (juce::Rectangle<int> newBounds);

    /** Shows (attached to the owner's top-level window, which becomes the parent, at the stored
        bounds) or hides (detached) the window. Any thread: other threads post the request to the
        message thread. */
    void showWindow (bool visible);

    /** The window may have been moved or resized on another connection: the next placement is
        made whatever the last one was. */
    void forgetPlacement() noexcept { window.forgetGeometry(); }

    void handleMessage (const juce::Message& message) override;

private:
    class Request;

    void applyWindowPos (juce::Rectangle<int> newBounds);
    void applyVisibility (bool shouldBeVisible);
    bool attach();
    juce::Rectangle<int> getScaledBounds() const;
    double getScale() const;

    HeavyWeightWindowContext& context;
    unsigned long parent;
    platform::X11ChildWindow window;
    juce::Rectangle<int> bounds;
    bool visible = false;

    JUCE_LEAK_DETECTOR (NativeWindow)
};

} // namespace vice
