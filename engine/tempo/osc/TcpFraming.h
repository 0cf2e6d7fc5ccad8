#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace osc
{

/** The TCP framing of OSC packets: an 8-byte header of two little-endian 32-bit words, the marker and the
    payload length, then the payload. Any thread. */
struct TcpFraming
{
    static constexpr std::uint32_t marker = 0xF2B49E2Cu;
    static constexpr std::size_t headerBytes = 8;
    /** Inbound frames carry one small command: a longer length is refused rather than allocated. */
    static constexpr std::uint32_t maxPayloadBytes = 1u << 20;

    static juce::MemoryBlock frame (const juce::MemoryBlock& payload);

    /** The payload length the header announces, or nothing for a wrong marker or a length above the bound. */
    static std::optional<std::uint32_t> readHeader (const void* header);
};

} // namespace osc
