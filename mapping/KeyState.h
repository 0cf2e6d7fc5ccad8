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

    /** The keys the system reports, or those of the state standing in for it (see Substitute). */
    static const KeyState& system();

    /** The system's state takes the key as up, though the toolkit still reports it down, until
        the toolkit reports it up or it is pressed again: its release went to another application,
        which had the keyboard. Message thread. */
    static void letGo (int keyCode);
    /** The key was pressed again: the system's state follows the toolkit's for it again. */
    static void pressedAgain (int keyCode);

    /** While it lives, the system's state answers with the given state: the graphs built by the
        plugin read their keys from the system. Message thread. */
    class Substitute
    {
    public:
        explicit Substitute (const KeyState& state);
        ~Substitute();

    private:
        const KeyState* const previous;
    };
};

} // namespace control
