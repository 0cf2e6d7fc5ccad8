#pragma once

#include "mapping/midi/MidiEvent.h"

namespace midi
{

/** "Channel 1 - Note 0x3C": the channel (0 for a system message), then the kind and its number in
    upper-case hexadecimal. Lists, windows and files show events with it. */
juce::String describeMidiMessageLong (const juce::MidiMessage& message);
/** "N3C CH1": the same, short and without "0x". */
juce::String describeMidiMessageShort (const juce::MidiMessage& message);
/** The modifier condition's text and " + " when there is one, then the message's text (the MSB's
    for a 14-bit pair). */
juce::String describeEvent (const MidiEvent& event, bool longForm);

} // namespace midi
