/*
 * Moves a keyboard event between pins or to and from text, where copying from a pin always
 * propagates and reading text does so only on request.
 */
#include "mapping/KeyboardEventPin.h"

namespace control
{

bool KeyboardEventPin::isCompatible (const mapping::ChipPin& other) const
{
    return dynamic_cast<const KeyboardEventPin*> (&other) != nullptr;
}

bool KeyboardEventPin::copyFrom (const mapping::ChipPin& source)
{
    const auto* other = dynamic_cast<const KeyboardEventPin*> (&source);

    if (other == nullptr)
        return false;

    set (other->event);
    return true;
}

bool KeyboardEventPin::setFromString (const juce::String& text, bool shouldPropagate)
{
    // Parsing works on a copy, so a text that names no key changes nothing; an empty text succeeds
    // and stores no key.
    auto keys = event.getKeyPress();

    if (! KeyboardEvent::parseKeys (text, keys))
        return false;

    event = KeyboardEvent (keys);

    if (shouldPropagate)
        propagate();

    return true;
}

bool KeyboardEventPin::toString (juce::String& text) const
{
    text = event.getKeyPress().getTextDescription();
    return true;
}

} // namespace control
