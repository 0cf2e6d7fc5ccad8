/*
 * Writes and checks the header before each payload, low byte first whatever the host's byte order,
 * so both ends agree on the layout.
 */
#include "engine/tempo/osc/TcpFraming.h"

namespace osc
{

juce::MemoryBlock TcpFraming::frame (const juce::MemoryBlock& payload)
{
    juce::MemoryOutputStream out (headerBytes + payload.getSize());
    out.writeInt ((int) marker);
    out.writeInt ((int) payload.getSize());
    out.write (payload.getData(), payload.getSize());
    return out.getMemoryBlock();
}

std::optional<std::uint32_t> TcpFraming::readHeader (const void* header)
{
    const auto* words = static_cast<const char*> (header);

    if (juce::ByteOrder::littleEndianInt (words) != marker)
        return std::nullopt;

    const auto length = juce::ByteOrder::littleEndianInt (words + 4);

    // A length of exactly 1048576 passes, and so does zero, which announces an empty payload.
    if (length > maxPayloadBytes)
        return std::nullopt;

    return length;
}

} // namespace osc
