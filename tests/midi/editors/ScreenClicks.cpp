#include "tests/midi/editors/ScreenClicks.h"

#include "tests/support/MessageLoop.h"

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
    // A pop-up menu highlights the item under the pointer on its own timer: the click waits for it.
    juce::ChildProcess process;

    if (! process.start (juce::StringArray { xdotool().getFullPathName(), "mousemove", juce::String (screen.x - 200),
                                             juce::String (screen.y - 200), "mousemove", "--sync", juce::String (screen.x),
                                             juce::String (screen.y), "sleep", "0.3", "click", juce::String (button) }))
        return false;

    // Under a sanitizer on a loaded machine a window can take several seconds to answer a click.
    const auto reached = test_support::runMessageLoopUntil (until, 30000);
    process.waitForProcessToFinish (10000);
    return reached;
}

bool ShownOnScreen::click (juce::Component& target, int button, const std::function<bool()>& until)
{
    return click (target, target.getLocalBounds().getCentre(), button, until);
}

} // namespace editors_test
