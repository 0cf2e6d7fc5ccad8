/*
 * Copies events between pins of this type and resets a pin from empty text.
 */
#include "mapping/midi/MidiEventPin.h"

namespace midi
{

bool MidiEventPin::copyFrom (const mapping::ChipPin& source)
{
    const auto* other = dynamic_cast<const MidiEventPin*> (&source);

    if (other == nullptr)
        return false;

    set (other->event);
    return true;
}

bool MidiEventPin::setFromString (const juce::String& text, bool shouldPropagate)
{
    // Other text is refused and leaves the stored event untouched.
    if (text.isNotEmpty())
        return false;

    event = MidiEvent();

    if (shouldPropagate)
        propagate();

    return true;
}

} // namespace midi
