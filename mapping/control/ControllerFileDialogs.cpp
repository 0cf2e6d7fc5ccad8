/*
 * Supplies the default actions behind the replaceable callbacks: two modal file choosers sharing
 * the same patterns, and a warning box.
 */
#include "mapping/control/ControllerFileDialogs.h"

namespace control
{

juce::File ControllerFileDialogs::openInChooser (const juce::String& title)
{
    juce::FileChooser chooser (title, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), patterns);
    return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
}

juce::File ControllerFileDialogs::saveInChooser (const juce::String& title, const juce::File& suggested)
{
    juce::FileChooser chooser (title, suggested, patterns);
    return chooser.browseForFileToSave (true) ? chooser.getResult() : juce::File();
}

void ControllerFileDialogs::showInMessageBox (const juce::String& title, const juce::String& message)
{
    // Returns at once, while the box is still open, so a caller cannot take the message as read
    // when this comes back.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
}

} // namespace control
