#pragma once

// Keys typed through the X server, as a performer types them: the X tools that type them and set
// the server's keyboard layout, and a focused window whose keys reach a keyboard mapping.
#include "platform/x11/X11QueuedEvents.h"
#include "tests/support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mapping_test
{

/** Runs a program of the X tools and waits for it. */
inline bool runXTool (const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start (command) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
}

/** Types with xdotool while the message loop runs, so that each key is handled as it arrives, as
    a performer's keys are, not all at once after the typing (which runXTool's wait would give). */
inline bool typeKeys (const juce::StringArray& xdotoolArguments)
{
    juce::StringArray command { "/usr/bin/xdotool" };
    command.addArray (xdotoolArguments);
    juce::ChildProcess typing;
    return typing.start (command) && test_support::runMessageLoopUntil ([&typing] { return ! typing.isRunning(); }, 30000)
        && typing.getExitCode() == 0;
}

inline bool haveXKeyboardTools()
{
    return juce::File ("/usr/bin/xdotool").existsAsFile() && juce::File ("/usr/bin/setxkbmap").existsAsFile();
}

/** A window on the desktop whose keys its key listeners hear, as the main window's do: with the
    program's watch over the X events that another call read first, as the program starts it. */
struct KeyWindow : juce::Component
{
    platform::X11QueuedEvents queuedEvents;

    KeyWindow()
    {
        setWantsKeyboardFocus (true);
        setBounds (100, 100, 300, 200);
        addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        setVisible (true);
    }

    ~KeyWindow() override { removeFromDesktop(); }

    juce::String windowId() const { return juce::String ((juce::pointer_sized_uint) getPeer()->getNativeHandle()); }

    /** Takes the X server's keyboard focus; true once the window has it. */
    bool takeFocus()
    {
        grabKeyboardFocus();
        return runXTool ({ "/usr/bin/xdotool", "windowfocus", "--sync", windowId() })
            && test_support::runMessageLoopUntil ([this] { return hasKeyboardFocus (true); });
    }
};

} // namespace mapping_test
