/*
 * Takes window 0 of JUCE's top-level list as the main one and never centres a window on itself.
 */
#include "base/vice/CentreAroundMainWindow.h"

namespace vice
{

bool centreAroundMainWindow (juce::TopLevelWindow& window)
{
    auto* mainWindow = juce::TopLevelWindow::getTopLevelWindow (0);

    if (mainWindow == nullptr || mainWindow == &window)
        return false;

    window.centreAroundComponent (mainWindow, window.getWidth(), window.getHeight());
    return true;
}

} // namespace vice
