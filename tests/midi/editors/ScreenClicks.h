#pragma once

#include "platform/x11/X11QueuedEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace editors_test
{

/** A top-level window on the test display holding one component at its top left, so that real
    pointer events from the X server reach it, handled as the program handles them (with its watch
    over the events another call on the connection read first). */
class ShownOnScreen
{
public:
    ShownOnScreen (juce::Component& content, juce::Point<int> topLeft);
    ~ShownOnScreen();

    /** Moves the X pointer onto the point of the component (in its own coordinates), waits until
        the component knows the pointer is there, and clicks with the button (1 left, 3 right);
        true once the condition holds. */
    bool click (juce::Component& target, juce::Point<int> point, int button, const std::function<bool()>& until);
    /** Same with the middle of the component. */
    bool click (juce::Component& target, int button, const std::function<bool()>& until);
    /** Two quick left clicks on the point of the component; true once the condition holds. */
    bool doubleClick (juce::Component& target, juce::Point<int> point, const std::function<bool()>& until);

    /** Clicks the item at the point of a pop-up menu (in the menu's coordinates) with the left
        button; true once the condition holds. */
    bool chooseFromMenu (juce::Component& menu, juce::Point<int> point, const std::function<bool()>& until);

    static bool canClick() { return xdotool().existsAsFile(); }

private:
    platform::X11QueuedEvents queuedEvents;
    juce::Component& shown;

    /** What a test's log needs when a click had no effect: where the pointer is and what is under it. */
    static void describeMissedClick (juce::Component& target, juce::Point<int> screen);
    /** What a click sent once came to: its effect seen, its press never handed to the window (safe
        to send again), or pressed (or perhaps still on its way) without its effect. */
    enum class ClickOutcome { acted, neverPressed, mayStillAct };
    ClickOutcome clickFromOutside (juce::Point<int> screen, int button, int clicks, const std::function<bool()>& until);
    bool clickRepeatedly (juce::Component& target, juce::Point<int> point, int button, int clicks, const std::function<bool()>& until);
    /** From close by inside the target, its window mapped and raised: a menu closes when the pointer leaves it. */
    bool clickOnce (juce::Component& target, juce::Point<int> point, int button, const std::function<bool()>& until, int waitMs);

    static juce::File xdotool() { return juce::File ("/usr/bin/xdotool"); }
};

/** The item of a shown pop-up menu with that text, or null. */
juce::Component* menuItem (juce::Component& menu, const juce::String& text);

} // namespace editors_test
