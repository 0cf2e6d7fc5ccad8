/*
 * Speaks raw bytes to a server on the loopback interface, with hand-built HTTP requests and
 * WebSocket frames. Received bytes collect in input: fill appends until enough are there, then
 * request and readFrame cut their part off the front and leave the rest for the next call. A
 * handshake therefore has to come before the frames, and a frame that arrives together with the
 * handshake's reply is kept. A descriptor of -1 means closed, and the loops that send or wait stop
 * on it.
 */
#include "tests/maquillage/scripting/DebugClientSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace debug_client_socket
{

DebugClientSocket::DebugClientSocket (int port)
{
    fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((std::uint16_t) port);
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);

    if (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
        close();
}

DebugClientSocket::~DebugClientSocket() { close(); }

void DebugClientSocket::close()
{
    // Setting fd to -1 afterwards makes a second close harmless, such as the destructor's after an
    // explicit one.
    if (fd >= 0)
        ::close (fd);

    fd = -1;
}

void DebugClientSocket::sendBytes (const std::string& bytes)
{
    std::size_t sent = 0;

    while (fd >= 0 && sent < bytes.size())
    {
        // A send may take just part of the bytes, so the loop continues from the offset reached.
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the test process.
        const auto n = ::send (fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);

        if (n <= 0)
            return;

        sent += (std::size_t) n;
    }
}

// Waits until input holds at least size bytes in total, counting those already buffered. Bytes
// received before a timeout or an end of stream stay in input.
bool DebugClientSocket::fill (std::size_t size, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (input.size() < size && fd >= 0)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now());

        if (left.count() <= 0)
            return false;

        pollfd polled { fd, POLLIN, 0 };

        // A timeout or an interrupted poll goes back to the deadline check, which decides whether
        // to go on.
        if (::poll (&polled, 1, (int) left.count()) <= 0)
            continue;

        char bytes[65536];
        const auto n = ::recv (fd, bytes, sizeof (bytes), 0);

        if (n <= 0)
            return false;

        input.append (bytes, (std::size_t) n);
    }

    return input.size() >= size;
}

int DebugClientSocket::request (const std::string& head)
{
    sendBytes (head);
    reply.clear();

    for (std::size_t end = std::string::npos; end == std::string::npos; end = input.find ("\r\n\r\n"))
        if (! fill (input.size() + 1, 30000))
            break;

    // The cut falls behind the blank line, so what follows the headers stays in input for
    // readFrame.
    const auto end = input.find ("\r\n\r\n");
    reply = input.substr (0, end == std::string::npos ? input.size() : end + 4);
    input.erase (0, reply.size());

    // A reply with a body: the body comes along, up to the end of the stream.
    if (reply.find ("Content-Length:") != std::string::npos)
    {
        // No buffer can reach this size, so the call returns when the stream ends or the time is
        // up.
        fill (std::size_t (-1), 30000);
        reply += input;
        input.clear();
    }

    // The prefix is 9 characters long: "HTTP/1.1 101 ..." is read from offset 9 and gives 101.
    return reply.rfind ("HTTP/1.1 ", 0) == 0 ? std::atoi (reply.c_str() + 9) : 0;
}

int DebugClientSocket::upgrade (const juce::String& path, int port, const std::string& extraHeaders, const std::string& after)
{
    // Each extra header must bring its own line end, since the blank line follows directly. The
    // bytes in after leave with the handshake, before its reply is read.
    return request ("GET " + path.toStdString() + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string (port)
                    + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n" + extraHeaders + "\r\n" + after);
}

std::string DebugClientSocket::frame (int opcode, const std::string& payload, bool fin)
{
    std::string bytes;
    bytes += (char) ((fin ? 0x80 : 0) | opcode);
    const auto size = payload.size();

    // The length takes one, three or nine bytes, big-endian: 5 is sent as 0x85, and 300 as 0xfe
    // 0x01 0x2c.
    if (size < 126)
        bytes += (char) (0x80 | size);
    else if (size <= 0xffff)
        bytes += std::string { (char) (0x80 | 126), (char) (size >> 8), (char) size };
    else
    {
        bytes += (char) (0x80 | 127);

        for (int shift = 56; shift >= 0; shift -= 8)
            bytes += (char) ((std::uint64_t) size >> shift);
    }

    const char mask[] = { 0x12, 0x34, 0x56, 0x78 };
    bytes.append (mask, 4);

    for (std::size_t i = 0; i < size; ++i)
        bytes += (char) (payload[i] ^ mask[i % 4]);

    return bytes;
}

int DebugClientSocket::readFrame (std::string& payload, int timeoutMs)
{
    if (! fill (2, timeoutMs))
        return -1;

    const auto opcode = input[0] & 0x0f;
    std::size_t length = (unsigned char) input[1] & 0x7f, header = 2;

    if (length >= 126)
    {
        const std::size_t extra = length == 126 ? 2 : 8;

        if (! fill (2 + extra, timeoutMs))
            return -1;

        length = 0;

        for (std::size_t i = 0; i < extra; ++i)
            length = (length << 8) | (unsigned char) input[2 + i];

        header += extra;
    }

    // Nothing is removed from input until the whole frame is there, so a call that timed out can
    // be repeated.
    if (! fill (header + length, timeoutMs))
        return -1;

    payload = input.substr (header, length);
    input.erase (0, header + length);
    return opcode;
}

// The timeout applies to each wait inside readFrame and starts again with every frame. Payloads
// are searched one by one, so the text must lie within a single frame.
bool DebugClientSocket::readUntil (const std::string& text, int timeoutMs)
{
    std::string payload;

    for (;;)
    {
        const auto opcode = readFrame (payload, timeoutMs);

        if (opcode < 0 || opcode == 0x8)
            return false;

        if (payload.find (text) != std::string::npos)
            return true;
    }
}

bool DebugClientSocket::waitForEnd (int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (fd >= 0 && std::chrono::steady_clock::now() < deadline)
    {
        pollfd polled { fd, POLLIN, 0 };

        if (::poll (&polled, 1, 100) <= 0)
            continue;

        // Data that still arrives is thrown away, not added to input.
        char bytes[4096];

        if (::recv (fd, bytes, sizeof (bytes), 0) <= 0)
            return true;
    }

    return false;
}

} // namespace debug_client_socket
