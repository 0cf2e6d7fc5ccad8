/*
 * Wraps the store panel in a resizable native window and passes the close button on to the owner's
 * callback.
 */
#include "engine/packs/StoreDialogWindow.h"

#include "engine/packs/StoreComponent.h"

namespace marlowfen_engine
{

StoreDialogWindow::StoreDialogWindow (StoreComponent* content, std::function<void()> onClose)
    : juce::DialogWindow ("Store", juce::Colour (0xff1f1f1f), true, true), closed (std::move (onClose))
{
    setUsingNativeTitleBar (true);
    setContentOwned (content, true);
    setResizable (true, false);
    // The window has already taken its size from the content, so this only centres it.
    centreWithSize (getWidth(), getHeight());
}

void StoreDialogWindow::closeButtonPressed()
{
    // The callback may delete this window, so no member is touched after it.
    if (closed)
        closed();
}

int StoreDialogWindow::getDesktopWindowStyleFlags() const
{
    return juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable
           | juce::ComponentPeer::windowHasCloseButton | juce::ComponentPeer::windowIsSemiTransparent;
}

} // namespace marlowfen_engine
