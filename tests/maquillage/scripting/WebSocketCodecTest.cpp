/*
 * Feeds WebSocket bytes to the reader and compares the events it gives, then checks the frames the
 * server side encodes. Client frames come from the debug socket helper, and a shared loop appends
 * them in pieces and drains the reader after each piece. Good messages, violations with their
 * close codes, and the sizes at which limits and header forms change are covered in turn.
 */
#include "maquillage/scripting/WebSocketCodec.h"
#include "tests/maquillage/scripting/DebugClientSocket.h"

#include <gtest/gtest.h>

#include <vector>

using maquillage::WebSocketReader;
using Kind = WebSocketReader::Kind;

namespace websocket_codec_test
{

// The frames are masked, as a client's must be; the unmasked case below is made by clearing that
// bit afterwards.
std::string frame (int opcode, const std::string& payload, bool fin = true)
{
    return debug_client_socket::DebugClientSocket::frame (opcode, payload, fin);
}

/** Every event the bytes give, fed in pieces of the size (0: all at once). */
std::vector<WebSocketReader::Event> read (const std::string& bytes, std::size_t piece = 0, std::size_t limit = 1024)
{
    WebSocketReader reader (limit);
    std::vector<WebSocketReader::Event> events;
    // Empty input gives a step of 0, which does no harm because the loop below is then not
    // entered.
    const auto step = piece == 0 ? bytes.size() : piece;

    for (std::size_t at = 0; at < bytes.size(); at += step)
    {
        reader.append (bytes.data() + at, std::min (step, bytes.size() - at));

        // One piece can complete several frames, so the reader is drained until it asks for more
        // bytes.
        for (auto event = reader.next(); event.kind != Kind::needMore; event = reader.next())
        {
            events.push_back (event);

            // A failure or a close ends the connection, so later bytes are not fed and that event
            // is the last in the list.
            if (event.kind == Kind::failed || event.kind == Kind::close)
                return events;
        }
    }

    return events;
}

TEST (WebSocketCodec, FragmentedMessagesWithPingsBetweenArriveWholeInAnyPieces)
{
    // The text is cut between C3 and A9, the two bytes of one character, so UTF-8 can be judged
    // only across fragments. The ping sits inside the fragmented message and must come out before
    // it. The 300 byte text needs the longer size field, which small pieces also cut apart.
    const auto bytes = frame (0x1, "{\"id\":", false) + frame (0x9, "are you there") + frame (0x0, "1,\"x\":\"\xc3", false)
                       + frame (0x0, "\xa9\"}") + frame (0x1, std::string (300, 'a'));

    for (std::size_t piece : { 0, 1, 3, 7 })
    {
        const auto events = read (bytes, piece);
        ASSERT_EQ (3u, events.size()) << piece;
        EXPECT_EQ (Kind::ping, events[0].kind);
        EXPECT_EQ ("are you there", events[0].payload);
        EXPECT_EQ (Kind::text, events[1].kind);
        EXPECT_EQ ("{\"id\":1,\"x\":\"\xc3\xa9\"}", events[1].payload);
        EXPECT_EQ (std::string (300, 'a'), events[2].payload);
    }
}

TEST (WebSocketCodec, ProtocolViolationsEndTheConnectionWithTheirCode)
{
    auto unmasked = frame (0x1, "hi");
    // The top bit of the second byte is the mask flag; the rest of the frame stays as it was.
    unmasked[1] = (char) (unmasked[1] & 0x7f);
    auto reserved = frame (0x1, "hi");
    // 0x40 is the first of the three reserved bits beside the opcode.
    reserved[0] = (char) (reserved[0] | 0x40);
    // Second byte FF means masked with a 64 bit size to follow. No payload comes after the size,
    // so the reader has to refuse on the announced number alone instead of waiting for data.
    const std::string hugeSize = std::string ("\x81\xff\x7f\xff\xff\xff\xff\xff\xff\xff", 10);
    const std::string hugeSizeTopBit = std::string ("\x81\xff\xff\xff\xff\xff\xff\xff\xff\xff", 10);

    struct Case
    {
        const char* what;
        std::string bytes;
        Kind kind;
        std::uint16_t code;
    };

    // Several cases sit just past a limit: a ping of 126 bytes where 125 is the most, a text of
    // 1025 against 1024, and two fragments of 600 that fit singly but make 1200. Close codes are
    // big-endian, so 03 E9 is 1001 and 03 ED is 1005, which may not be sent. A malformed close
    // still arrives as a close event, with protocolError as its code. "bye" is a separate literal
    // because its b would otherwise be read as part of the hex escape.
    const Case cases[] = {
        { "unmasked frame", unmasked, Kind::failed, WebSocketReader::protocolError },
        { "reserved bit", reserved, Kind::failed, WebSocketReader::protocolError },
        { "unknown opcode", frame (0x3, "x"), Kind::failed, WebSocketReader::protocolError },
        { "continuation first", frame (0x0, "x"), Kind::failed, WebSocketReader::protocolError },
        { "text inside a fragmented text", frame (0x1, "a", false) + frame (0x1, "b"), Kind::failed, WebSocketReader::protocolError },
        { "fragmented ping", frame (0x9, "x", false), Kind::failed, WebSocketReader::protocolError },
        { "long ping", frame (0x9, std::string (126, 'x')), Kind::failed, WebSocketReader::protocolError },
        { "binary message", frame (0x2, "\x01\x02"), Kind::failed, WebSocketReader::unsupportedData },
        { "overlong UTF-8", frame (0x1, "\xc0\xaf"), Kind::failed, WebSocketReader::invalidPayload },
        { "surrogate in UTF-8", frame (0x1, "\xed\xa0\x80"), Kind::failed, WebSocketReader::invalidPayload },
        { "UTF-8 cut at the message's end", frame (0x1, "a\xc3", false) + frame (0x0, ""), Kind::failed, WebSocketReader::invalidPayload },
        { "message over the limit", frame (0x1, std::string (1025, 'x')), Kind::failed, WebSocketReader::messageTooBig },
        { "fragments over the limit", frame (0x1, std::string (600, 'x'), false) + frame (0x0, std::string (600, 'x')),
          Kind::failed, WebSocketReader::messageTooBig },
        { "huge size announced", hugeSize, Kind::failed, WebSocketReader::messageTooBig },
        { "size with the top bit set", hugeSizeTopBit, Kind::failed, WebSocketReader::messageTooBig },
        { "close without code", frame (0x8, ""), Kind::close, WebSocketReader::normalClosure },
        { "close going away", frame (0x8, std::string ("\x03\xe9" "bye", 5)), Kind::close, 1001 },
        { "close with one byte", frame (0x8, "\x03"), Kind::close, WebSocketReader::protocolError },
        { "close with a reserved code", frame (0x8, std::string ("\x03\xed", 2)), Kind::close, WebSocketReader::protocolError },
        { "close with overlong reason", frame (0x8, std::string ("\x03\xe8\xc0\xaf", 4)), Kind::close, WebSocketReader::protocolError },
    };

    for (auto& c : cases)
    {
        const auto events = read (c.bytes);
        ASSERT_FALSE (events.empty()) << c.what;
        EXPECT_EQ (c.kind, events.back().kind) << c.what;
        EXPECT_EQ (c.code, events.back().closeCode) << c.what;
    }
}

TEST (WebSocketCodec, MessagesAtTheLimitPass)
{
    // Exactly the default limit of read(); one byte more is the messageTooBig case above.
    const auto events = read (frame (0x1, std::string (1024, 'x')));
    ASSERT_EQ (1u, events.size());
    EXPECT_EQ (Kind::text, events[0].kind);
}

TEST (WebSocketCodec, ServerFramesCarryEverySizeClass)
{
    for (std::size_t size : { 0, 125, 126, 65535, 65536 })
    {
        const auto encoded = maquillage::encodeWebSocketFrame (maquillage::websocket_opcode::text, std::string (size, 'z'));
        // Sizes up to 125 fit in the second byte, up to 65535 take two more bytes and larger ones
        // eight more. Server frames carry no mask key, so nothing else is added.
        const auto header = size < 126 ? 2u : size <= 65535 ? 4u : 10u;

        ASSERT_EQ (header + size, encoded.size()) << size;
        EXPECT_EQ ((char) 0x81, encoded[0]);
        EXPECT_EQ (std::string (size, 'z'), encoded.substr (header)) << size;
    }

    // 88 is a final close frame, 02 its payload size, and 03 E8 is 1000 in big-endian order.
    EXPECT_EQ (std::string ("\x88\x02\x03\xe8", 4), maquillage::encodeWebSocketClose (1000));
}

} // namespace websocket_codec_test
