#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** Which keys are down now. The system's state by default; tests give their own. Message thread. */
class KeyState
{
public:
    virtual ~KeyState() = default;

    virtual bool isKeyDown (int keyCode) const { return juce::KeyPress::isKeyCurrentlyDown (keyCode); }
    virtual juce::ModifierKeys getModifiers() const { return juce::ModifierKeys::currentModifiers; }

    /** Whether the key is down with exactly the shift, control and alt keys of the key press. */
    bool isHeld (const juce::KeyPress& keys) const;

    static const KeyState& system();
};

} // namespace control
