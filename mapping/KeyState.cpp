#include "mapping/KeyState.h"

namespace control
{

bool KeyState::isHeld (const juce::KeyPress& keys) const
{
    // The command and extended-key flags are left out: only these three keys tell combinations apart.
    constexpr int compared = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                           | juce::ModifierKeys::altModifier;

    return keys.isValid() && isKeyDown (keys.getKeyCode())
        && (getModifiers().getRawFlags() & compared) == (keys.getModifiers().getRawFlags() & compared);
}

const KeyState& KeyState::system()
{
    static const KeyState state;
    return state;
}

} // namespace control
