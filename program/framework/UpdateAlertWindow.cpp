/*
 * Fills JUCE's alert with three buttons and one message component. The static call builds the
 * window on its stack, sets the content, blocks in the modal loop and returns the number of the
 * button pressed.
 */
#include "program/framework/UpdateAlertWindow.h"

namespace program
{

UpdateAlertWindow::UpdateAlertWindow()
    : juce::AlertWindow ({}, {}, juce::MessageBoxIconType::InfoIcon)
{
    addButton (juce::translate ("Download"), download, juce::KeyPress (juce::KeyPress::returnKey));
    addButton (juce::translate ("Forget"), forget);
    addButton (juce::translate ("Later"), later, juce::KeyPress (juce::KeyPress::escapeKey));
}

UpdateAlertWindow::~UpdateAlertWindow() = default;

void UpdateAlertWindow::setContent (const juce::String& versionText, const juce::String& description)
{
    // The alert keeps only a pointer to a custom component, so the old one must leave it before
    // the assignment below destroys it. It is the only one added, hence index 0.
    if (content != nullptr)
        removeCustomComponent (0);

    // The alert only widens to its widest text: the description wraps to a readable width.
    content = std::make_unique<UpdateMessageComponent> (versionText, description, getLookAndFeel().getAlertWindowFont(),
                                                        juce::jmax (getWidth(), minimumWidth));
    addCustomComponent (content.get());
}

int UpdateAlertWindow::ask (const juce::String& versionText, const juce::String& description)
{
    UpdateAlertWindow window;
    window.setContent (versionText, description);
    window.setAlwaysOnTop (true);
    return window.runModalLoop();
}

} // namespace program
