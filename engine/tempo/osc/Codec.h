#pragma once

#include "engine/tempo/osc/Message.h"

#include <optional>

namespace osc
{

/** What one received OSC packet holds. */
struct DecodedPacket
{
    enum Kind
    {
        malformed,
        bundle,
        message
    };

    Kind kind = malformed;
    Message contents; ///< set only for a message
};

/** Encodes the message in OSC 1.0 (big-endian arguments, every item padded to 4 bytes). Any thread. */
juce::MemoryBlock encodeMessage (const Message& message);

/** Reads one packet from outside. Anything but a bundle or one well-formed message with 'i', 'f', 's'
    and 'b' arguments (ASCII type tags), a "/" address and strictly valid UTF-8 texts, filling the packet exactly,
    is malformed. Any thread. */
DecodedPacket decodePacket (const void* data, std::size_t size);

} // namespace osc
