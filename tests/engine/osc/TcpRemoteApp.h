#pragma once

#include "engine/tempo/osc/Codec.h"
#include "engine/tempo/osc/TcpFraming.h"

#include "tests/support/MessageLoop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace osc_test
{

/** A remote app on TCP: connects to the server's port and speaks in frames. */
class TcpRemoteApp
{
public:
    /** Connects from the given loopback address; a receive buffer size above 0 keeps the window small,
        as a slow reader's is. */
    TcpRemoteApp (int serverPort, const char* fromAddress = "127.0.0.1", int receiveBufferBytes = 0)
    {
        handle = ::socket (AF_INET, SOCK_STREAM, 0);
        if (receiveBufferBytes > 0)
            ::setsockopt (handle, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof (receiveBufferBytes));
        sockaddr_in local {};
        local.sin_family = AF_INET;
        ::inet_pton (AF_INET, fromAddress, &local.sin_addr);
        sockaddr_in remote {};
        remote.sin_family = AF_INET;
        remote.sin_port = htons ((uint16_t) serverPort);
        ::inet_pton (AF_INET, "127.0.0.1", &remote.sin_addr);
        connected = ::bind (handle, (sockaddr*) &local, sizeof (local)) == 0 && ::connect (handle, (sockaddr*) &remote, sizeof (remote)) == 0;
    }

    ~TcpRemoteApp()
    {
        if (handle >= 0)
            ::close (handle);
    }

    bool send (const osc::Message& message) { return sendRaw (osc::TcpFraming::frame (osc::encodeMessage (message))); }

    bool sendRaw (const juce::MemoryBlock& bytes)
    {
        return ::send (handle, bytes.getData(), bytes.getSize(), MSG_NOSIGNAL) == (ssize_t) bytes.getSize();
    }

    /** The next frame's message; nothing when the server closed the connection or the time-out passed. */
    std::optional<osc::Message> receive (int timeoutMs = 10000)
    {
        char header[8];

        if (! readExactly (header, sizeof (header), timeoutMs))
            return std::nullopt;

        const auto length = osc::TcpFraming::readHeader (header);

        if (! length.has_value())
            return std::nullopt;

        juce::MemoryBlock payload (*length);

        if (! readExactly (payload.getData(), payload.getSize(), timeoutMs))
            return std::nullopt;

        const auto packet = osc::decodePacket (payload.getData(), payload.getSize());
        return packet.kind == osc::DecodedPacket::message ? std::optional (packet.contents) : std::nullopt;
    }

    /** Whether the server closed the connection within the time-out. */
    bool isClosedByServer (int timeoutMs = 20000)
    {
        bool closed = false;
        test_support::runMessageLoopUntil ([&] {
            char byte;
            const auto got = ::recv (handle, &byte, 1, MSG_DONTWAIT);
            closed = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
            return closed;
        }, timeoutMs);
        return closed;
    }

    /** Closes at once with a reset, as a peer that crashes or is killed does. */
    void reset()
    {
        const linger abort { 1, 0 };
        ::setsockopt (handle, SOL_SOCKET, SO_LINGER, &abort, sizeof (abort));
        ::close (handle);
        handle = -1;
    }

    /** Blocking reads of at most pieceBytes, each followed by a pause, until size bytes came or the
        stream ended or stalled for 20 s: a peer that reads slowly. */
    juce::MemoryBlock readSlowly (size_t size, size_t pieceBytes)
    {
        const timeval stall { 20, 0 };
        ::setsockopt (handle, SOL_SOCKET, SO_RCVTIMEO, &stall, sizeof (stall));
        juce::MemoryBlock received;
        std::vector<char> piece (pieceBytes);

        while (received.getSize() < size)
        {
            const auto got = ::recv (handle, piece.data(), piece.size(), 0);
            if (got <= 0)
                break;
            received.append (piece.data(), (size_t) got);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return received;
    }

    /** Bytes the server sent that this app has not read yet. */
    int getUnreadBytes() const
    {
        int unread = 0;
        return ::ioctl (handle, FIONREAD, &unread) == 0 ? unread : 0;
    }

    bool connected = false;

private:
    int handle = -1;

    bool readExactly (void* destination, size_t size, int timeoutMs)
    {
        auto* bytes = static_cast<char*> (destination);
        return test_support::runMessageLoopUntil ([&] {
            const auto got = ::recv (handle, bytes, size, MSG_DONTWAIT);

            if (got > 0)
            {
                bytes += got;
                size -= (size_t) got;
            }

            return size == 0 || got == 0;
        }, timeoutMs) && size == 0;
    }
};

} // namespace osc_test
