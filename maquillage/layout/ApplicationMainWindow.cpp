/*
 * Asks the application to quit when the close button is pressed; the window itself is not deleted
 * here.
 */
#include "maquillage/layout/ApplicationMainWindow.h"

namespace maquillage
{

ApplicationMainWindow::ApplicationMainWindow (const juce::String& title, juce::Colour background, int requiredButtons)
    : juce::DocumentWindow (title, background, requiredButtons, true)
{
}

void ApplicationMainWindow::closeButtonPressed()
{
    juce::JUCEApplicationBase::quit();
}

} // namespace maquillage
