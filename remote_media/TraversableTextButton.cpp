/*
 * Return clicks an enabled button asynchronously, through triggerClick; a disabled one leaves the
 * key unhandled.
 */
#include "remote_media/TraversableTextButton.h"

namespace remote_media
{

bool TraversableTextButton::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::returnKey || ! isEnabled())
        return false;

    triggerClick();
    return true;
}

} // namespace remote_media
