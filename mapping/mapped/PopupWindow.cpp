/*
 * Hands the window its content and, on closing, notifies the listeners before deleting the window,
 * so the pointer they receive is still valid.
 */
#include "mapping/mapped/PopupWindow.h"

namespace mapped
{

PopupWindow::PopupWindow (const juce::String& title, juce::Component* content)
    : juce::DocumentWindow (title, juce::Colour (0xffd3d3d3), juce::DocumentWindow::closeButton, true)
{
    setContentOwned (content, false);
}

void PopupWindow::closeButtonPressed()
{
    Closed closed;
    // WindowedChip clears its pointer during this call, which keeps its destructor from deleting
    // the window again.
    listeners.notify (this, closed);
    delete this;
}

} // namespace mapped
