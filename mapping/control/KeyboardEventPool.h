#pragma once

#include "mapping/Chip.h"
#include "mapping/KeyState.h"
#include "mapping/KeyboardEventPin.h"

#include <map>

namespace control
{

/** Listens to the keyboard of the windows it is added to and sends one keyboard event on "output"
    when a key goes down and one when it comes up, whatever the system's key repeat does. Keys are
    told apart by key code alone: while "1" is held, "shift + 1" sends nothing. Message thread. */
class KeyboardEventPool : public mapping::Chip, public juce::KeyListener
{
public:
    explicit KeyboardEventPool (const KeyState& keyState = KeyState::system());

    KeyboardEventPin* getOutputPin() const noexcept { return output; }

    void process (mapping::ChipPin*) override {}

    /** Consumes every key, so that the system's repeats reach nothing else. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    /** Sends the release of the held key with the lowest code that is no longer down, one per call. */
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

    /** The window it listens to lost the keyboard to another: the releases of the keys held now
        will go there, so each is let go (KeyState::letGo) and its release sent here, lowest code
        first. The next press of such a key is a press again, not a repeat. */
    void releaseHeldKeys();

private:
    const KeyState& keys;
    KeyboardEventPin* const output = new KeyboardEventPin (this);
    std::map<int, juce::KeyPress> pressed;
};

} // namespace control
