#pragma once

#include <cstddef>
#include <cstdint>

namespace midi
{

/** Whether the bytes are one complete MIDI message as a peer should send it: a status byte, then
    exactly the data bytes its kind takes, each below 0x80; or a SysEx block from 0xF0 to its closing
    0xF7 with only data bytes between. Bytes from another program pass this before they become a
    message, so no status or data byte out of range reaches the tables that read them. */
bool isWellFormedMidi (const std::uint8_t* bytes, std::size_t size) noexcept;

/** The length of a message that starts with the status byte, status included; 0 for SysEx (which
    runs to its 0xF7) and for the status bytes MIDI leaves undefined. */
std::size_t lengthOfMidiMessage (std::uint8_t status) noexcept;

} // namespace midi
