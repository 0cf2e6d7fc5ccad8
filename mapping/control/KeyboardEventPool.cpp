/*
 * Keeps a map of the held keys, from key code to the KeyPress that began the hold, so that a
 * repeat finds its code present and sends nothing.
 */
#include "mapping/control/KeyboardEventPool.h"

#include <utility>

namespace control
{

KeyboardEventPool::KeyboardEventPool (const KeyState& keyState) : keys (keyState)
{
    addOutput ("output", output);
}

bool KeyboardEventPool::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    KeyState::pressedAgain (key.getKeyCode());
    if (pressed.emplace (key.getKeyCode(), key).second)
        output->set (KeyboardEvent (key));

    return true;
}

bool KeyboardEventPool::keyStateChanged (bool, juce::Component*)
{
    for (auto it = pressed.begin(); it != pressed.end(); ++it)
    {
        if (! keys.isKeyDown (it->first))
        {
            // Copied because erase destroys the map's own entry. The release repeats the KeyPress
            // of the press, so it carries the same modifiers even when those came up first.
            const auto released = it->second;
            pressed.erase (it);
            output->set (KeyboardEvent (released));
            return true;
        }
    }

    return false;
}

void KeyboardEventPool::releaseHeldKeys()
{
    // Emptied first: what a release drives may press or release keys of its own.
    const auto held = std::exchange (pressed, {});
    for (const auto& [code, key] : held)
    {
        KeyState::letGo (code);
        output->set (KeyboardEvent (key));
    }
}

} // namespace control
