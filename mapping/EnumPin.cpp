/*
 * Keeps a choice as an index into the names, set by copying another pin or by text.
 */
#include "mapping/EnumPin.h"

namespace mapping
{

void EnumPin::addName (const juce::String& name)
{
    names.add (name);

    if (index == -1)
        index = 0;
}

bool EnumPin::copyFrom (const ChipPin& source)
{
    const auto* other = dynamic_cast<const EnumPin*> (&source);

    // With three names, -1 to 2 are taken and 3 is refused.
    if (other == nullptr || other->index < -1 || other->index >= getCount())
        return false;

    setIndex (other->index);
    return true;
}

bool EnumPin::setFromString (const juce::String& text, bool shouldPropagate)
{
    // A pin without names has no first item to choose.
    const int found = text.isEmpty() ? (names.isEmpty() ? -1 : 0) : names.indexOf (text);

    if (found < 0)
        return false;

    // Assigned directly because setIndex would propagate even when the caller asked for a silent
    // store.
    index = found;

    if (shouldPropagate)
        propagate();

    return true;
}

} // namespace mapping
