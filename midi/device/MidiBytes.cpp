/*
 * Works out a message's length from its status byte and checks whole messages against that length,
 * without keeping any state.
 */
#include "midi/device/MidiBytes.h"

#include <algorithm>

namespace midi
{

namespace midi_bytes
{
    bool isData (std::uint8_t byte) noexcept { return byte < 0x80; }
} // namespace midi_bytes

std::size_t lengthOfMidiMessage (std::uint8_t status) noexcept
{
    if (status < 0x80)
        return 0;

    // Masking with 0xe0 puts 0xc0 to 0xdf in one group: 0xd5 gives 0xc0, so two bytes, while 0x93
    // gives 0x80, so three.
    if (status < 0xf0)
        return (status & 0xe0) == 0xc0 ? 2 : 3;

    switch (status)
    {
        case 0xf1: case 0xf3: return 2;
        case 0xf2:            return 3;
        case 0xf6: case 0xf8: case 0xfa: case 0xfb: case 0xfc: case 0xfe: case 0xff: return 1;
        default:              return 0;
    }
}

bool isWellFormedMidi (const std::uint8_t* bytes, std::size_t size) noexcept
{
    using midi_bytes::isData;

    if (bytes == nullptr || size == 0 || isData (bytes[0]))
        return false;

    // F0 F7 alone passes, since the range between them is empty.
    if (bytes[0] == 0xf0)
        return size >= 2 && bytes[size - 1] == 0xf7 && std::all_of (bytes + 1, bytes + size - 1, isData);

    const auto length = lengthOfMidiMessage (bytes[0]);
    return length != 0 && size == length && std::all_of (bytes + 1, bytes + size, isData);
}

} // namespace midi
