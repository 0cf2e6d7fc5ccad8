#include "tests/midi/editors/ScreenClicks.h"

#include "tests/support/MessageLoop.h"

#include <iostream>
#include <typeinfo>

namespace editors_test
{

ShownOnScreen::ShownOnScreen (juce::Component& content, juce::Point<int> topLeft) : shown (content)
{
    shown.setTopLeftPosition (topLeft);
    shown.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    shown.setVisible (true);
    shown.toFront (false);
    test_support::runMessageLoopUntil ([this] { return shown.isShowing() && shown.getPeer() != nullptr; });
    // The window manager of the test display may place the window after it appears.
    test_support::runMessageLoopFor (100);
}

ShownOnScreen::~ShownOnScreen()
{
    shown.removeFromDesktop();
}

bool ShownOnScreen::click (juce::Component& target, juce::Point<int> point, int button, const std::function<bool()>& until)
{
    const auto screen = target.localPointToGlobal (point);

    // On a loaded machine a click sent by xdotool was now and then never seen by the window, though
    // the pointer had moved over it: a target still showing with nothing done is clicked again.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (attempt > 0 && ! target.isShowing())
            break;
        if (clickOnce (screen, button, until))
            return true;
    }
    describeMissedClick (target, screen);
    return false;
}

bool ShownOnScreen::clickOnce (juce::Point<int> screen, int button, const std::function<bool()>& until)
{
    // A pop-up menu highlights the item under the pointer on its own timer: the click waits for it.
    juce::ChildProcess process;

    if (! process.start (juce::StringArray { xdotool().getFullPathName(), "mousemove", juce::String (screen.x - 200),
                                             juce::String (screen.y - 200), "mousemove", "--sync", juce::String (screen.x),
                                             juce::String (screen.y), "sleep", "0.3", "click", juce::String (button) }))
        return false;

    // Under a sanitizer on a loaded machine a window can take several seconds to answer a click.
    const auto reached = test_support::runMessageLoopUntil ([&] { return until() || ! process.isRunning(); }, 30000)
                         && test_support::runMessageLoopUntil (until, 15000);
    process.waitForProcessToFinish (10000);
    return reached;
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

bool ShownOnScreen::click (juce::Component& target, int button, const std::function<bool()>& until)
{
    return click (target, target.getLocalBounds().getCentre(), button, until);
}

} // namespace editors_test
