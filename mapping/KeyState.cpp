#include "mapping/KeyState.h"

#include <set>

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

namespace key_state
{
const KeyState* substitute = nullptr;
/** Keys let go while the toolkit still reports them down. */
std::set<int> letGoKeys;

/** Forwards to the substitute when there is one. */
struct System : KeyState
{
    bool isKeyDown (int keyCode) const override
    {
        const auto down = substitute != nullptr ? substitute->isKeyDown (keyCode) : KeyState::isKeyDown (keyCode);
        if (letGoKeys.count (keyCode) == 0)
            return down;
        if (! down)
            letGoKeys.erase (keyCode);
        return false;
    }

    juce::ModifierKeys getModifiers() const override
    {
        return substitute != nullptr ? substitute->getModifiers() : KeyState::getModifiers();
    }
};
} // namespace key_state

const KeyState& KeyState::system()
{
    static const key_state::System state;
    return state;
}

void KeyState::letGo (int keyCode)
{
    key_state::letGoKeys.insert (keyCode);
}

void KeyState::pressedAgain (int keyCode)
{
    key_state::letGoKeys.erase (keyCode);
}

KeyState::Substitute::Substitute (const KeyState& state) : previous (key_state::substitute)
{
    key_state::substitute = &state;
}

KeyState::Substitute::~Substitute()
{
    key_state::substitute = previous;
}

} // namespace control
