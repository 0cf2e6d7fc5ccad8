#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vice
{

class HeavyWeightListener;
class HeavyWeightWindowComponentResizeLocker;

/** A component that owns a native X child window lying exactly over its area inside the
    top-level window, for a renderer that draws into it with its own graphics API.

    The native window follows the component's bounds (scaled to physical pixels), shows and hides
    with it, and moves to the new top-level window when the peer changes. Pointer events over it
    reach the top-level peer as if the window were not there, and file drops go through JUCE's own
    file drag-and-drop of the top-level window.

    Registered listeners learn where the window lies and whether it shows; an optional resize
    locker serialises every change of the native window (place, visibility, parent, destruction)
    against the render thread; while it refuses a placement, the window keeps its place and a
    200 ms timer retries.

    Attach: setResizeLocker and addHeavyWeightListener, createNativeWindow, then hand
    getNativeWindowHandle to the renderer. Detach: removeHeavyWeightListener, setResizeLocker (nullptr). */
class HeavyWeightWindowComponent : public juce::Component,
                                   public juce::Timer
{
public:
    /** Creates no native window yet; needsReparenting says whether the first paint must move the
        window to the top-level window's native window. */
    explicit HeavyWeightWindowComponent (bool needsReparenting);
    ~HeavyWeightWindowComponent() override;

    /** Ignores null and listeners already present. Listeners are called from the last added to the first. */
    void addHeavyWeightListener (HeavyWeightListener* listener);
    void removeHeavyWeightListener (HeavyWeightListener* listener);

    /** Not owned; null detaches. */
    void setResizeLocker (HeavyWeightWindowComponentResizeLocker* locker);

    /** Replaces the native window with a new one under the top-level window, under the locker's
        lock, then calls nativeWindowCreated. Returns false when there is no top-level peer or
        the server refused the window. */
    bool createNativeWindow();

    /** The X window id as a pointer, or null when there is no native window. */
    void* getNativeWindowHandle() const;

    /** Places, shows or hides the native window again as the component lies and shows, under the
        locker's lock: for a renderer that changed the window behind the component's back (Ogre
        sizes a window it is handed to the window's parent). Nothing without a native window. */
    void restoreNativeWindow();

    /** Switches the file-drop flag; does nothing while there is no native window. Drops over the
        native window always reach the top-level window's file drag-and-drop targets. */
    void setAcceptsFileDrag (bool shouldAccept);
    bool isAcceptingFileDrag() const noexcept { return acceptsFileDrag; }

    /** Called by createNativeWindow with the new handle (null when none was made). */
    virtual void nativeWindowCreated (void* handle);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void minimisationStateChanged (bool isNowMinimised) override;
    void timerCallback() override;

    class HeavyWeightWindowContext;
    class HeavyWeightWindowComponentWatcher;

private:
    void recreateNativeWindow();
    bool updateNativeWindowPosition();
    void applyNativeWindowBounds();
    juce::Rectangle<int> getAreaInTopLevel() const;
    void showNativeWindow (bool visible);
    void reparentNativeWindow();
    void notifyMovedOrResized();
    void notifyVisibilityChanged();

    /** Runs a change of the native window under the resize locker's lock, when there is one. */
    template <typename Change>
    void underRenderLock (Change&& change);

    /** Calls every listener from the last to the first; removals during a call are allowed. */
    template <typename Callback>
    void callListeners (Callback&& callback);

    std::unique_ptr<HeavyWeightWindowContext> context;
    std::unique_ptr<HeavyWeightWindowComponentWatcher> watcher;
    bool needsReparenting;
    bool acceptsFileDrag = false;
    HeavyWeightWindowComponentResizeLocker* resizeLocker = nullptr;
    juce::Array<HeavyWeightListener*> listeners;

    JUCE_LEAK_DETECTOR (HeavyWeightWindowComponent)
};

} // namespace vice
