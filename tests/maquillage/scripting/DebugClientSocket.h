#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace debug_client_socket
{

/** A client of the script debugger's port for the tests, on a plain loopback socket: it sends
    whatever bytes a test wants, well-formed or not. Waits end after timeoutMs. */
class DebugClientSocket
{
public:
    explicit DebugClientSocket (int port);
    ~DebugClientSocket();

    bool isConnected() const noexcept { return fd >= 0; }
    void sendBytes (const std::string& bytes);

    /** Sends the request and answers the status of the reply (0 when none came). */
    int request (const std::string& requestHead);

    /** A WebSocket handshake on the path, then the bytes; answers the reply's status (101 when upgraded). */
    int upgrade (const juce::String& path, int port, const std::string& extraHeaders = {}, const std::string& after = {});

    /** A masked frame, as a client must send it. */
    static std::string frame (int opcode, const std::string& payload, bool fin = true);
    void sendText (const std::string& message) { sendBytes (frame (0x1, message)); }

    /** The next frame from the server: opcode (-1 when none came or the server closed) and payload. */
    int readFrame (std::string& payload, int timeoutMs = 30000);
    /** Text messages until one contains the text; false when none did in time. */
    bool readUntil (const std::string& text, int timeoutMs = 30000);
    /** Whether the server closed the connection (end of stream) within the time. */
    bool waitForEnd (int timeoutMs = 30000);

    std::string reply; ///< the last reply read by request or upgrade

    void close();

private:
    bool fill (std::size_t size, int timeoutMs);

    int fd = -1;
    std::string input;
};

} // namespace debug_client_socket
