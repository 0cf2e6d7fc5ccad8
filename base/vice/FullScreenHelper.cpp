/*
 * Turns a window into a bare one filling its display and back again. Entering records each
 * property just before changing it, and leaving puts the recorded values back, so these are
 * meaningful only between the two.
 */
#include "base/vice/FullScreenHelper.h"

namespace vice
{

namespace full_screen_helper_detail
{

// ResizableWindow keeps its resizer private; the corner kind is a child component of its own type.
bool usesCornerResizer (const juce::ResizableWindow& window)
{
    for (auto* child : window.getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            return true;

    return false;
}

} // namespace full_screen_helper_detail

FullScreenHelper::FullScreenHelper (juce::DocumentWindow& windowToControl) : window (windowToControl) {}

bool FullScreenHelper::setFullScreen (bool shouldBeFullScreen)
{
    // Entering twice would record the bare window over the state to be restored.
    if (shouldBeFullScreen && ! fullScreen)
        enter();
    else if (! shouldBeFullScreen && fullScreen)
        leave();

    return true;
}

bool FullScreenHelper::isFullScreen() const
{
    return fullScreen || juce::Desktop::getInstance().getKioskModeComponent() == &window;
}

void FullScreenHelper::enter()
{
    const auto display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (
        window.getScreenBounds().getCentre());
    fullScreen = true;

    // JUCE's own full-screen mode is left first, so that the state text saved next describes the
    // windowed bounds.
    wasInJuceFullScreenMode = window.isFullScreen();
    if (wasInJuceFullScreenMode)
        window.setFullScreen (false);

    // This overwrites earlier text from setSavedWindowState; a replacement counts only when set
    // after entering.
    savedWindowState = window.getWindowStateAsString();
    usedNativeTitleBar = window.isUsingNativeTitleBar();
    window.setUsingNativeTitleBar (false);
    savedTitleBarHeight = window.getTitleBarHeight();
    window.setTitleBarHeight (0);
    wasResizable = window.isResizable();
    // Must be asked before setResizable (false, false), which removes the corner component being
    // looked for.
    usedCornerResizer = wasResizable && full_screen_helper_detail::usesCornerResizer (window);
    window.setResizable (false, false);

    // Kiosk mode tells the desktop (and so isFullScreen) that this window owns the display.
    if (window.isOnDesktop())
        juce::Desktop::getInstance().setKioskModeComponent (&window, false);

    if (display != nullptr)
        window.setBounds (display->totalArea);

    window.toFront (true);
}

void FullScreenHelper::leave()
{
    fullScreen = false;

    // Another component may hold kiosk mode by now, or this window never took it because it was
    // off the desktop.
    if (juce::Desktop::getInstance().getKioskModeComponent() == &window)
        juce::Desktop::getInstance().setKioskModeComponent (nullptr);

    if (usedNativeTitleBar)
        window.setUsingNativeTitleBar (true);

    if (wasResizable)
        window.setResizable (true, usedCornerResizer);

    window.setTitleBarHeight (savedTitleBarHeight);
    // Restored after the title bar and resizer, so the saved bounds apply to the window in its
    // usual form.
    window.restoreWindowStateFromString (savedWindowState);

    if (wasInJuceFullScreenMode)
        window.setFullScreen (true);
}

} // namespace vice
