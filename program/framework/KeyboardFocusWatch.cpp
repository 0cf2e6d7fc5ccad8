/*
 * Listens to the desktop's focus changes from construction to destruction and releases the pool's
 * held keys when the focus lands neither on the watched window nor on a component inside it.
 */
#include "program/framework/KeyboardFocusWatch.h"

namespace program
{

KeyboardFocusWatch::KeyboardFocusWatch (juce::Component& w, control::KeyboardEventPool& p) : window (w), pool (&p)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

KeyboardFocusWatch::~KeyboardFocusWatch()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void KeyboardFocusWatch::globalFocusChanged (juce::Component* focused)
{
    // No focused component: another application has the keyboard.
    if (focused == nullptr || (focused != &window && ! window.isParentOf (focused)))
        pool->releaseHeldKeys();
}

} // namespace program
