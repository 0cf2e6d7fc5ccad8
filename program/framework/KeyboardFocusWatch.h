#pragma once

#include "mapping/control/KeyboardEventPool.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace program
{

/** Lets the keyboard controller's held keys go when the window whose keys it hears loses the
    keyboard: to another application, or to another window of the program (a menu, a chooser).
    Their releases go to that window, and the pool would otherwise hold them down for ever, taking
    their next press for a repeat. The main window keeps one. Message thread. */
class KeyboardFocusWatch : private juce::FocusChangeListener
{
public:
    KeyboardFocusWatch (juce::Component& window, control::KeyboardEventPool& pool);
    ~KeyboardFocusWatch() override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component& window;
    const core::Ref<control::KeyboardEventPool> pool;
};

} // namespace program
