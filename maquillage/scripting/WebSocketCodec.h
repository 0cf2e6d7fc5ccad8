#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace maquillage
{

/** Reads the frames a WebSocket client sends (RFC 6455) from the bytes as they arrive: masked
    frames only, text messages (fragmented or not) of strictly valid UTF-8 up to a size limit,
    pings and closes. Binary messages are not spoken. Any violation ends the connection with the
    close code the RFC names for it. One thread at a time. */
class WebSocketReader
{
public:
    enum class Kind
    {
        needMore, ///< the bytes so far hold no whole frame
        text,     ///< a whole text message: payload
        ping,     ///< payload to echo in a pong
        close,    ///< the client closes: closeCode (1000 when it gave none)
        failed    ///< a protocol error: closeCode tells which; read nothing more
    };

    struct Event
    {
        Kind kind = Kind::needMore;
        std::string payload;
        std::uint16_t closeCode = 0;
    };

    static constexpr std::uint16_t normalClosure = 1000;
    static constexpr std::uint16_t protocolError = 1002;
    static constexpr std::uint16_t unsupportedData = 1003;
    static constexpr std::uint16_t invalidPayload = 1007;
    static constexpr std::uint16_t messageTooBig = 1009;

    explicit WebSocketReader (std::size_t maxMessageBytes);

    void append (const char* data, std::size_t size);

    /** The next event from the bytes appended so far; call until needMore. */
    Event next();

    /** Bytes appended and not yet read as frames. */
    std::size_t getBufferedBytes() const noexcept { return buffer.size() - readPosition; }

private:
    Event fail (std::uint16_t code);
    Event handleFrame (int opcode, bool fin, std::string payload);
    static Event closeEvent (const std::string& payload);

    std::size_t maxMessageBytes;
    std::string buffer;
    std::size_t readPosition = 0;
    std::string message;
    bool inMessage = false;
    bool failedAlready = false;
};

/** One unmasked frame, as a server sends it. */
std::string encodeWebSocketFrame (int opcode, std::string_view payload);

/** A close frame with the code (and no reason). */
std::string encodeWebSocketClose (std::uint16_t code);

namespace websocket_opcode
{
constexpr int continuation = 0x0, text = 0x1, binary = 0x2, close = 0x8, ping = 0x9, pong = 0xa;
}

} // namespace maquillage
