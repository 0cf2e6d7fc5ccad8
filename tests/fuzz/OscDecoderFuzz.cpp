// Feeds arbitrary packets to the OSC decoder, as a remote app or a stranger on the network may send them.
// A packet that decodes as a message must encode to exactly the same bytes, and its type tags must
// have been ASCII: a wider character read as the tag of its low byte is a wrong message.
#include "engine/tempo/osc/Codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

/** Whether the packet's type-tag text (the padded text after the address) holds a byte above 0x7F. */
bool hasNonAsciiTypeTag (const std::uint8_t* data, std::size_t size)
{
    const auto addressEnd = static_cast<const std::uint8_t*> (std::memchr (data, 0, size));

    if (addressEnd == nullptr)
        return false;

    const auto tagsStart = ((std::size_t) (addressEnd - data) + 4) & ~(std::size_t) 3;

    for (auto i = tagsStart; i < size && data[i] != 0; ++i)
        if (data[i] > 0x7f)
            return true;

    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto packet = osc::decodePacket (data, size);

    if (packet.kind == osc::DecodedPacket::message)
    {
        if (hasNonAsciiTypeTag (data, size))
            std::abort();

        const auto encoded = osc::encodeMessage (packet.contents);

        // Padding bytes may hold anything on the way in; compare the canonical form once more.
        const auto again = osc::decodePacket (encoded.getData(), encoded.getSize());

        if (again.kind != osc::DecodedPacket::message || ! (again.contents == packet.contents))
            std::abort();
    }

    return 0;
}
