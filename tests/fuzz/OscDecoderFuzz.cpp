// Feeds arbitrary packets to the OSC decoder, as a remote app or a stranger on the network may send them.
// A packet that decodes as a message must encode to exactly the same bytes.
#include "engine/tempo/osc/Codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto packet = osc::decodePacket (data, size);

    if (packet.kind == osc::DecodedPacket::message)
    {
        const auto encoded = osc::encodeMessage (packet.contents);

        // Padding bytes may hold anything on the way in; compare the canonical form once more.
        const auto again = osc::decodePacket (encoded.getData(), encoded.getSize());

        if (again.kind != osc::DecodedPacket::message || ! (again.contents == packet.contents))
            std::abort();
    }

    return 0;
}
