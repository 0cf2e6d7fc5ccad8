/*
 * Turns the bytes of a client connection into events and builds the frames that go back. append
 * fills a buffer; next cuts whole frames from it at readPosition, unmasks them and hands them to
 * handleFrame, which joins text fragments in message until the final one. Frames that give no
 * event, such as a pong, keep next looping, so the caller repeats next until it answers needMore
 * or failed. A call to fail is final: the buffer is dropped and later bytes are ignored.
 */
#include "maquillage/scripting/WebSocketCodec.h"

#include "base/vice/TextUtilities.h"

namespace maquillage
{

namespace websocket_codec
{

bool isControl (int opcode)
{
    return (opcode & 0x8) != 0;
}

/** A valid close code a client may send (RFC 6455 section 7.4). */
bool isValidCloseCode (int code)
{
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011) || (code >= 3000 && code <= 4999);
}

} // namespace websocket_codec

using namespace websocket_codec;
namespace opcode = websocket_opcode;

WebSocketReader::WebSocketReader (std::size_t maxBytes) : maxMessageBytes (maxBytes) {}

void WebSocketReader::append (const char* data, std::size_t size)
{
    if (failedAlready)
        return;

    // Frames already read are dropped before the buffer grows.
    if (readPosition > 0)
    {
        buffer.erase (0, readPosition);
        readPosition = 0;
    }

    buffer.append (data, size);
}

WebSocketReader::Event WebSocketReader::fail (std::uint16_t code)
{
    failedAlready = true;
    buffer.clear();
    readPosition = 0;
    return { Kind::failed, {}, code };
}

WebSocketReader::Event WebSocketReader::next()
{
    // Only the first failed event carries the real close code; later calls answer protocolError
    // whatever went wrong, so the code must be used when it first appears.
    if (failedAlready)
        return { Kind::failed, {}, protocolError };

    for (;;)
    {
        const auto available = buffer.size() - readPosition;
        const auto* bytes = reinterpret_cast<const unsigned char*> (buffer.data() + readPosition);

        // Nothing is consumed on an early return: readPosition stays put and the same header is
        // parsed again once more bytes are there.
        if (available < 2)
            return {};

        const bool fin = (bytes[0] & 0x80) != 0;
        const int code = bytes[0] & 0x0f;
        const bool masked = (bytes[1] & 0x80) != 0;
        std::uint64_t length = bytes[1] & 0x7f;
        std::size_t header = 2;

        if ((bytes[0] & 0x70) != 0 || ! masked)
            return fail (protocolError);

        if (length == 126 || length == 127)
        {
            const std::size_t extra = length == 126 ? 2 : 8;

            if (available < header + extra)
                return {};

            length = 0;

            // Big-endian: after a length of 126, the bytes 0x01 0x2c give 1 * 256 + 44 = 300.
            for (std::size_t i = 0; i < extra; ++i)
                length = (length << 8) | bytes[header + i];

            header += extra;
        }

        if (isControl (code) && (length > 125 || ! fin))
            return fail (protocolError);

        // Checked before waiting for the payload: a huge announced size is refused at once.
        if (length > maxMessageBytes || (! isControl (code) && message.size() + length > maxMessageBytes))
            return fail (messageTooBig);

        // The four mask bytes come last in the header, which is now 6 bytes long, or 8 or 14 with
        // an extended length.
        header += 4;

        if (available < header + length)
            return {};

        const auto* mask = bytes + header - 4;
        std::string payload (reinterpret_cast<const char*> (bytes + header), (std::size_t) length);

        for (std::size_t i = 0; i < payload.size(); ++i)
            payload[i] = (char) (payload[i] ^ (char) mask[i % 4]);

        // Must come before handleFrame: a failure there empties the buffer and sets readPosition
        // to 0, and adding to it afterwards would point past the end.
        readPosition += header + (std::size_t) length;

        auto event = handleFrame (code, fin, std::move (payload));

        if (event.kind != Kind::needMore)
            return event;
    }
}

WebSocketReader::Event WebSocketReader::handleFrame (int code, bool fin, std::string payload)
{
    switch (code)
    {
        case opcode::text:
        case opcode::continuation:
            // Refuses both a text frame while a message is still open and a continuation when none
            // is.
            if ((code == opcode::text) == inMessage)
                return fail (protocolError);

            message += payload;
            inMessage = ! fin;

            if (! fin)
                return {};

            // Checked on the joined message only, because a fragment may end in the middle of a
            // multi-byte character.
            if (! vice::isStrictlyValidUtf8 (message.data(), message.size()))
                return fail (invalidPayload);

            return { Kind::text, std::exchange (message, {}), 0 };

        case opcode::binary:
            return fail (unsupportedData);

        case opcode::ping:
            return { Kind::ping, std::move (payload), 0 };

        case opcode::pong:
            return {};

        case opcode::close:
            return closeEvent (payload);

        default:
            return fail (protocolError);
    }
}

// The reason text is checked but not passed on. A one-byte payload counts as code 0 and is
// answered, like an invalid code, by a close event with protocolError; the reader itself is not
// marked as failed.
WebSocketReader::Event WebSocketReader::closeEvent (const std::string& payload)
{
    if (payload.empty())
        return { Kind::close, {}, normalClosure };

    const auto code = payload.size() >= 2 ? ((unsigned char) payload[0] << 8) | (unsigned char) payload[1] : 0;

    if (payload.size() < 2 || ! isValidCloseCode (code)
        || ! vice::isStrictlyValidUtf8 (payload.data() + 2, payload.size() - 2))
        return { Kind::close, {}, protocolError };

    return { Kind::close, {}, (std::uint16_t) code };
}

std::string encodeWebSocketFrame (int code, std::string_view payload)
{
    std::string frame;
    frame += (char) (0x80 | code);

    const auto size = payload.size();

    // Picks the shortest length form: 125 fits in one byte, 300 becomes 126, 1, 44, and 65536
    // needs 127 and eight bytes.
    if (size < 126)
    {
        frame += (char) size;
    }
    else if (size <= 0xffff)
    {
        frame += (char) 126;
        frame += (char) (size >> 8);
        frame += (char) (size & 0xff);
    }
    else
    {
        frame += (char) 127;

        for (int shift = 56; shift >= 0; shift -= 8)
            frame += (char) ((std::uint64_t) size >> shift);
    }

    frame.append (payload.data(), payload.size());
    return frame;
}

std::string encodeWebSocketClose (std::uint16_t code)
{
    // The explicit length of 2 matters, as the array has no terminator and a code such as 1024 has
    // a zero low byte.
    const char payload[] = { (char) (code >> 8), (char) (code & 0xff) };
    return encodeWebSocketFrame (websocket_opcode::close, std::string_view (payload, 2));
}

} // namespace maquillage
