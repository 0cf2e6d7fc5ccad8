#include "tests/midi/editors/ScreenClicks.h"

#include "tests/support/MessageLoop.h"

#include <iostream>
#include <typeinfo>

namespace editors_test
{

namespace
{
// Under a sanitizer on a loaded machine a window can take several seconds to answer.
constexpr int answerMs = 30000, menuAttempts = 5, clickAttempts = 3;

/** Runs xdotool with the arguments and waits, serving the message loop meanwhile, until it ends. */
bool runXdotool (const juce::File& xdotool, juce::StringArray arguments)
{
    arguments.insert (0, xdotool.getFullPathName());
    juce::ChildProcess process;

    if (! process.start (arguments))
        return false;

    return test_support::runMessageLoopUntil ([&process] { return ! process.isRunning(); }, answerMs) && process.getExitCode() == 0;
}

/** The screen position of the last pointer move or drag the toolkit handed to any component. */
struct PointerWatch : juce::MouseListener
{
    PointerWatch() { juce::Desktop::getInstance().addGlobalMouseListener (this); }
    ~PointerWatch() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }

    void mouseMove (const juce::MouseEvent& e) override { seen = e.getScreenPosition(); }
    void mouseDrag (const juce::MouseEvent& e) override { seen = e.getScreenPosition(); }

    juce::Point<int> seen { -1, -1 };
};

/** The presses of a pointer button the toolkit handed to any component at a point of the screen. */
struct PressWatch : juce::MouseListener
{
    explicit PressWatch (juce::Point<int> watched) : at (watched) { juce::Desktop::getInstance().addGlobalMouseListener (this); }
    ~PressWatch() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }

    void mouseDown (const juce::MouseEvent& e) override { pressed = pressed || e.getScreenPosition() == at; }

    const juce::Point<int> at;
    bool pressed = false;
};

/** A point a few pixels from the given one towards the middle of the target, still inside it. */
juce::Point<int> nearbyInside (const juce::Component& target, juce::Point<int> point)
{
    const auto step = [] (int at, int size) { return juce::jlimit (0, juce::jmax (0, size - 1), at + (at < size / 2 ? 4 : -4)); };
    return { step (point.x, target.getWidth()), step (point.y, target.getHeight()) };
}
} // namespace

ShownOnScreen::ShownOnScreen (juce::Component& content, juce::Point<int> topLeft) : shown (content)
{
    shown.setTopLeftPosition (topLeft);
    shown.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    shown.setVisible (true);
    shown.toFront (false);
    test_support::runMessageLoopUntil ([this] { return shown.isShowing() && shown.getPeer() != nullptr; }, answerMs);
    // The window manager of the test display may place the window after it appears.
    test_support::runMessageLoopFor (100);
}

ShownOnScreen::~ShownOnScreen()
{
    shown.removeFromDesktop();
}

bool ShownOnScreen::click (juce::Component& target, juce::Point<int> point, int button, const std::function<bool()>& until)
{
    return clickRepeatedly (target, point, button, 1, until);
}

bool ShownOnScreen::doubleClick (juce::Component& target, juce::Point<int> point, const std::function<bool()>& until)
{
    return clickRepeatedly (target, point, 1, 2, until);
}

bool ShownOnScreen::clickRepeatedly (juce::Component& target, juce::Point<int> point, int button, int clicks, const std::function<bool()>& until)
{
    const auto screen = target.localPointToGlobal (point);
    // A click that came late may have taken the target away (a menu closes on its choice).
    juce::Component::SafePointer<juce::Component> alive (&target);

    // On a loaded machine a click sent by xdotool was now and then never seen by the window, though
    // the pointer had moved over it: a target still showing whose window never had the press is
    // clicked again. A press that came is never repeated, however long its effect takes.
    for (int attempt = 0; attempt < clickAttempts; ++attempt)
    {
        if (attempt > 0 && (alive == nullptr || ! alive->isShowing()))
            break;
        const auto outcome = clickFromOutside (screen, button, clicks, until);
        if (outcome == ClickOutcome::acted)
            return true;
        if (outcome == ClickOutcome::mayStillAct)
            break;
    }

    if (alive != nullptr)
        describeMissedClick (*alive, screen);

    return false;
}

ShownOnScreen::ClickOutcome ShownOnScreen::clickFromOutside (juce::Point<int> screen, int button, int clicks, const std::function<bool()>& until)
{
    // The pointer comes from outside, so that the target hears it arrive; a pop-up menu highlights
    // the item under the pointer on its own timer: the click waits for it. It starts on the screen:
    // the X server keeps the pointer there, and a "--sync" move waits for it to arrive.
    const juce::Point<int> from (juce::jmax (0, screen.x - 200), juce::jmax (0, screen.y - 200));
    PressWatch press (screen);
    juce::ChildProcess process;

    if (! process.start (juce::StringArray { xdotool().getFullPathName(), "mousemove", juce::String (from.x),
                                             juce::String (from.y), "mousemove", "--sync", juce::String (screen.x),
                                             juce::String (screen.y), "sleep", "0.3", "click", "--repeat", juce::String (clicks),
                                             "--delay", "80", juce::String (button) }))
        return ClickOutcome::neverPressed;

    // On a loaded machine the X server may hand the press to the window many seconds after xdotool
    // has ended, and the window may act on it many seconds later still.
    const auto ended = test_support::runMessageLoopUntil ([&] { return until() || ! process.isRunning(); }, answerMs);
    test_support::runMessageLoopUntil ([&] { return until() || press.pressed; }, 2 * answerMs);
    process.waitForProcessToFinish (10000);

    if (until())
        return ClickOutcome::acted;
    // Sent again only when xdotool is done and its press never came: a click that came, or may
    // still come, would act twice.
    if (! press.pressed)
        return ended ? ClickOutcome::neverPressed : ClickOutcome::mayStillAct;
    return test_support::runMessageLoopUntil (until, 2 * answerMs) ? ClickOutcome::acted : ClickOutcome::mayStillAct;
}

void ShownOnScreen::describeMissedClick (juce::Component& target, juce::Point<int> screen)
{
    auto& desktop = juce::Desktop::getInstance();
    const auto* under = desktop.findComponentAt (screen);
    const auto* modal = juce::Component::getCurrentlyModalComponent();
    std::cerr << "The click at " << screen.toString() << " on " << target.getName() << " (" << typeid (target).name()
              << ", showing " << target.isShowing() << ", bounds on screen " << target.getScreenBounds().toString()
              << ") missed: the pointer is at " << desktop.getMainMouseSource().getScreenPosition().toString()
              << ", over " << (under != nullptr ? typeid (*under).name() : "nothing") << "; the modal component is "
              << (modal != nullptr ? typeid (*modal).name() : "none") << std::endl;
}

bool ShownOnScreen::clickOnce (juce::Component& target, juce::Point<int> point, int button, const std::function<bool()>& until, int waitMs)
{
    // The pointer comes from close by inside the target, never from outside it: a pop-up menu may
    // close when the pointer leaves it. It must move all the same, for the target to hear of it.
    const auto from = target.localPointToGlobal (nearbyInside (target, point));
    const auto screen = target.localPointToGlobal (point);
    PointerWatch watch;
    // The click of an earlier attempt may close a menu while this one waits for the pointer.
    juce::Component::SafePointer<juce::Component> alive (&target);

    // The target's window must be on the screen (a window just shown may not be yet, under a
    // sanitizer), and another test window may lie over it (a shown editor over the learn window it
    // opened): the X server is asked to have it mapped, then raised, as the window a performer
    // clicks into; the toolkit would only ask a window manager, which the test display lacks.
    auto* peer = target.getPeer();

    if (peer == nullptr)
        return false;

    const juce::String window ((juce::pointer_sized_uint) peer->getNativeHandle());

    if (! runXdotool (xdotool(), { "windowmap", "--sync", window, "windowraise", window,
                                   "mousemove", "--sync", juce::String (from.x), juce::String (from.y),
                                   "mousemove", "--sync", juce::String (screen.x), juce::String (screen.y) }))
        return false;

    // The click waits until the toolkit has handed the pointer's arrival to a component: a window
    // only just mapped, or a pop-up menu that highlights the item under the pointer, misses a
    // click that comes first.
    if (! test_support::runMessageLoopUntil ([&] { return alive == nullptr || (watch.seen == screen && alive->isMouseOver (true)); }, answerMs)
        || alive == nullptr)
        return false;

    return runXdotool (xdotool(), { "click", juce::String (button) }) && test_support::runMessageLoopUntil (until, waitMs);
}

bool ShownOnScreen::chooseFromMenu (juce::Component& menu, juce::Point<int> point, const std::function<bool()>& until)
{
    // A menu takes no click in its first quarter of a second, the toolkit's guard against the
    // release of the button that opened it; counted from now, which is after the menu was made.
    const auto shownAt = juce::Time::getMillisecondCounter();
    test_support::runMessageLoopUntil ([shownAt] { return juce::Time::getMillisecondCounter() > shownAt + 250; });

    // The menu follows the pointer on a timer of its own and can miss a click that comes with it;
    // clicking again is safe, for the first item chosen closes the menu.
    juce::Component::SafePointer<juce::Component> open (&menu);

    for (int attempt = 0; attempt < menuAttempts && open != nullptr; ++attempt)
        if (clickOnce (*open, point, 1, until, answerMs / menuAttempts))
            return true;

    // Closed by a click: what it chose may still be on its way.
    return open == nullptr && test_support::runMessageLoopUntil (until, answerMs);
}

bool ShownOnScreen::click (juce::Component& target, int button, const std::function<bool()>& until)
{
    return click (target, target.getLocalBounds().getCentre(), button, until);
}

juce::Component* menuItem (juce::Component& menu, const juce::String& text)
{
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
            return child;

    return nullptr;
}

} // namespace editors_test
