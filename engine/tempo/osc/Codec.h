#pragma once

#include "engine/tempo/osc/Message.h"

#include <optional>
#include <vector>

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
    /** Set only for a bundle: its messages in order, those of nested bundles in their place, each
        with the time tag of the bundle that holds it. */
    std::vector<Message> bundled;
};

/** Bundles within bundles are read to this depth; a deeper one makes the packet malformed. */
constexpr int maxBundleDepth = 8;

/** Encodes the message in OSC 1.0 (big-endian arguments, every item padded to 4 bytes). Any thread. */
juce::MemoryBlock encodeMessage (const Message& message);

/** Reads one packet from outside. Anything but one well-formed message with 'i', 'f', 's' and 'b'
    arguments (ASCII type tags), a "/" address and strictly valid UTF-8 texts, filling the packet
    exactly, or an OSC 1.0 bundle whose elements all are such messages or bundles, is malformed. Any
    thread. */
DecodedPacket decodePacket (const void* data, std::size_t size);

} // namespace osc
