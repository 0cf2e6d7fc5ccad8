#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** Switches a document window into a borderless window covering the display it is on, and back,
    restoring title bar, resizability and position. The window holds its helper; the helper does not
    own the window. */
class FullScreenHelper
{
public:
    explicit FullScreenHelper (juce::DocumentWindow& window);

    /** Switching on when already full screen, or off when windowed, does nothing. Returns true. */
    bool setFullScreen (bool shouldBeFullScreen);
    bool toggleFullScreen() { return setFullScreen (! fullScreen); }

    /** True while switched on, and whenever the window is the desktop's kiosk-mode component. */
    bool isFullScreen() const;

    /** Replaces the window state (JUCE's window-state text) that switching off restores. */
    void setSavedWindowState (const juce::String& state) { savedWindowState = state; }

private:
    void enter();
    void leave();

    juce::DocumentWindow& window;
    bool fullScreen = false;
    juce::String savedWindowState;
    bool usedNativeTitleBar = false;
    int savedTitleBarHeight = 0;
    bool wasResizable = false;
    bool wasInJuceFullScreenMode = false;
    bool usedCornerResizer = false;

    JUCE_LEAK_DETECTOR (FullScreenHelper)
};

} // namespace vice
