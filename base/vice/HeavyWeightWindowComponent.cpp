#include "base/vice/HeavyWeightWindowComponent.h"

#include "base/vice/HeavyWeightListener.h"
#include "base/vice/HeavyWeightNativeWindow.h"
#include "base/vice/HeavyWeightWindowComponentResizeLocker.h"
#include "base/vice/HeavyWeightWindowComponentWatcher.h"
#include "base/vice/HeavyWeightWindowContext.h"

#include <algorithm>

namespace heavy_weight_window_component
{

constexpr int retryIntervalMs = 200;

unsigned long getWindowId (juce::ComponentPeer& peer)
{
    return (unsigned long) (juce::pointer_sized_uint) peer.getNativeHandle();
}

} // namespace heavy_weight_window_component

namespace vice
{

template <typename Callback>
void HeavyWeightWindowComponent::callListeners (Callback&& callback)
{
    // A callback may remove listeners: continue below the current position or the new end.
    for (int i = listeners.size() - 1; i >= 0; i = std::min (i, listeners.size()) - 1)
        callback (*listeners.getUnchecked (i));
}

template <typename Change>
void HeavyWeightWindowComponent::underRenderLock (Change&& change)
{
    // The renderer draws into the native window under the locker's lock: a window moved, resized,
    // shown, hidden, reparented or destroyed while a frame is drawn into it can make the driver
    // write outside the buffers it sized for the window.
    auto* locker = resizeLocker;

    if (locker != nullptr)
        locker->lock();

    change();

    if (locker != nullptr)
        locker->unlock (true);
}

HeavyWeightWindowComponent::HeavyWeightWindowComponent (bool shouldReparent)
    : context (std::make_unique<HeavyWeightWindowContext> (*this)),
      watcher (std::make_unique<HeavyWeightWindowComponentWatcher> (*this)),
      needsReparenting (shouldReparent)
{
    setOpaque (true);
}

HeavyWeightWindowComponent::~HeavyWeightWindowComponent()
{
    watcher.reset();
    underRenderLock ([this] { context->nativeWindow.reset(); });
    context.reset();
}

void HeavyWeightWindowComponent::addHeavyWeightListener (HeavyWeightListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void HeavyWeightWindowComponent::removeHeavyWeightListener (HeavyWeightListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void HeavyWeightWindowComponent::setResizeLocker (HeavyWeightWindowComponentResizeLocker* locker)
{
    resizeLocker = locker;
}

bool HeavyWeightWindowComponent::createNativeWindow()
{
    underRenderLock ([this] { recreateNativeWindow(); });
    nativeWindowCreated (getNativeWindowHandle());
    return context->nativeWindow != nullptr;
}

void* HeavyWeightWindowComponent::getNativeWindowHandle() const
{
    return context->getWindowHandle();
}

void HeavyWeightWindowComponent::setAcceptsFileDrag (bool shouldAccept)
{
    // The top-level peer takes every drop, over the native window as elsewhere; the flag only
    // records the wish once there is a window to drop onto.
    if (getNativeWindowHandle() != nullptr)
        acceptsFileDrag = shouldAccept;
}

void HeavyWeightWindowComponent::nativeWindowCreated (void*)
{
}

void HeavyWeightWindowComponent::paint (juce::Graphics& g)
{
    // A window the server destroyed together with an old top-level window is replaced.
    if (context->nativeWindow != nullptr && getNativeWindowHandle() == nullptr && createNativeWindow())
        notifyMovedOrResized();

    if (getNativeWindowHandle() == nullptr)
    {
        g.fillAll (juce::Colour (0xff000000));
        return;
    }

    if (needsReparenting)
        reparentNativeWindow();

    if (watcher != nullptr)
        updateNativeWindowPosition();
}

void HeavyWeightWindowComponent::resized()
{
    notifyMovedOrResized();
}

void HeavyWeightWindowComponent::moved()
{
    notifyMovedOrResized();
}

void HeavyWeightWindowComponent::minimisationStateChanged (bool isNowMinimised)
{
    if (resizeLocker != nullptr)
        resizeLocker->setMinimised (isNowMinimised);
}

void HeavyWeightWindowComponent::timerCallback()
{
    if (context->nativeWindow == nullptr)
    {
        stopTimer();   // nothing left to place
        return;
    }

    if (updateNativeWindowPosition())
    {
        resized();
        stopTimer();
    }
}

void HeavyWeightWindowComponent::recreateNativeWindow()
{
    auto* peer = getTopLevelComponent()->getPeer();
    context->nativeWindow.reset();

    if (peer == nullptr)
        return;

    context->nativeWindow = std::make_unique<HeavyWeightWindowContext::NativeWindow> (heavy_weight_window_component::getWindowId (*peer),
                                                                                      *context);

    if (context->nativeWindow->getHandle() == nullptr)
    {
        context->nativeWindow.reset();
        return;
    }

    updateNativeWindowPosition();
    showNativeWindow (isShowing());
}

bool HeavyWeightWindowComponent::updateNativeWindowPosition()
{
    if (context->nativeWindow == nullptr)
        return false;

    if (resizeLocker != nullptr && resizeLocker->canResizeNow())
    {
        underRenderLock ([this] { applyNativeWindowBounds(); });
        return true;
    }

    // Never wait for a render thread that refuses: the window keeps its place, which it may be
    // drawing into, until a retry gets the lock.
    if (resizeLocker == nullptr)
        applyNativeWindowBounds();

    startTimer (heavy_weight_window_component::retryIntervalMs);
    return false;
}

void HeavyWeightWindowComponent::restoreNativeWindow()
{
    if (context->nativeWindow == nullptr)
        return;

    context->nativeWindow->forgetPlacement();
    underRenderLock ([this] { applyNativeWindowBounds(); });
    showNativeWindow (isShowing());
}

void HeavyWeightWindowComponent::applyNativeWindowBounds()
{
    if (getWidth() <= 0 || getHeight() <= 0 || getPeer() == nullptr || context->nativeWindow == nullptr)
        return;

    context->nativeWindow->setWindowPos (getAreaInTopLevel());
}

juce::Rectangle<int> HeavyWeightWindowComponent::getAreaInTopLevel() const
{
    return getTopLevelComponent()->getLocalArea (this, getLocalBounds());
}

void HeavyWeightWindowComponent::showNativeWindow (bool visible)
{
    if (context->nativeWindow != nullptr)
        underRenderLock ([this, visible] { context->nativeWindow->showWindow (visible); });
}

void HeavyWeightWindowComponent::reparentNativeWindow()
{
    auto* peer = getTopLevelComponent()->getPeer();

    if (peer == nullptr)
        return;

    const auto newParent = heavy_weight_window_component::getWindowId (*peer);

    bool reparented = newParent == context->nativeWindow->getParent();

    if (! reparented)
        underRenderLock ([this, newParent, &reparented] { reparented = context->nativeWindow->setParent (newParent); });

    if (reparented)
        needsReparenting = false;
    else
        repaint();   // the next paint tries again
}

void HeavyWeightWindowComponent::notifyMovedOrResized()
{
    if (getPeer() == nullptr)
        return;

    // The peer's own screen-to-local conversion mixes scaled and unscaled pixels under a desktop
    // scale factor; the top-level component's gives the client-area position in component pixels.
    const auto area = getAreaInTopLevel();
    auto* handle = getNativeWindowHandle();

    callListeners ([&] (HeavyWeightListener& listener)
    {
        listener.heavyWeightWindowMovedOrResized (handle, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    });
}

void HeavyWeightWindowComponent::notifyVisibilityChanged()
{
    auto* handle = getNativeWindowHandle();
    const auto visible = isShowing();

    callListeners ([&] (HeavyWeightListener& listener) { listener.heavyWeightWindowVisibilityChanged (handle, visible); });
}

} // namespace vice
