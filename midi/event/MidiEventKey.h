#pragma once

#include "mapping/midi/MidiEvent.h"

namespace midi
{

/** The key a MIDI event is filed under in a device's mapping set: the modifier condition from bit 20
    (all its 12 bits), the message kind in bits 16..19 (a note-off read as a note-on), the channel in
    bits 8..11 and the controller (the MSB's for a 14-bit pair) or note number in bits 0..7. The
    value never enters it. A message shorter than two bytes is keyed by its status byte alone. */
std::uint32_t keyOf (const MidiEvent& event);

/** The key without its modifier condition: it names the control on the device. */
constexpr std::uint32_t controlOfKey (std::uint32_t key) noexcept { return key & 0xfffffu; }

/** The event a key stands for: a three-byte message with value 0 under the key's condition (a key
    below 0x100 gives that one status byte). */
MidiEvent eventOfKey (std::uint32_t key);

/** The event with the value put into its message: a controller's value or a note's velocity
    (0..127), a pitch wheel's 14 bits (0..16383); other messages are left as they are. */
MidiEvent withValue (const MidiEvent& event, int value);

} // namespace midi
