/*
 * Stores the colour as its 32-bit number in hexadecimal without leading zeros: 0x00ff0000 becomes
 * "ff0000" and reads back unchanged.
 */
#include "services/settings/ColourPropertyValue.h"

namespace settings
{

void ColourPropertyValue::fromString (const juce::String& text)
{
    colour = juce::Colour ((juce::uint32) text.getHexValue32());
}

juce::String ColourPropertyValue::toString() const
{
    return juce::String::toHexString ((int) colour.getARGB());
}

} // namespace settings
