#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace maquillage
{

class ScriptDebugEndpoints;

/** The script debugger's port: a DevTools-protocol transport on 127.0.0.1 only. HTTP requests get
    the discovery lists; a WebSocket on the target's path, whose id is 128 random bits, carries the
    protocol messages of one client at a time. The server runs its own thread; the callbacks are
    called there and must not block. */
class ScriptDebugServer
{
public:
    struct Callbacks
    {
        std::function<void (int client)> opened;
        std::function<void (int client, std::string message)> received; ///< strictly valid UTF-8
        std::function<void (int client)> closed;
    };

    /** name: the title the target shows in the discovery lists. */
    ScriptDebugServer (Callbacks callbacks, const juce::String& name);
    ~ScriptDebugServer();

    /** Listens on 127.0.0.1 at the port (0 picks a free one) and starts the thread. False, with
        the reason in getError, when the port cannot be had. */
    bool start (int port);

    /** Closes every connection (the client without telling it) and joins the thread. */
    void stop();

    /** The port listened on; 0 when not running. */
    int getPort() const noexcept { return port.load(); }
    juce::String getError() const { return error; }
    juce::String getWebSocketUrl() const;

    /** Sends a text message to the client when it is still the one connected. Any thread; never
        blocks on the network. A client that does not read is dropped once much is waiting. */
    void send (int client, const std::string& message);

    static constexpr std::size_t maxMessageBytes = 16u * 1024u * 1024u;
    static constexpr std::size_t maxPendingBytes = 64u * 1024u * 1024u;

private:
    struct Connection;
    struct Outbox;

    void run();
    void acceptConnections();
    void readFrom (Connection& connection);
    void readHttp (Connection& connection);
    void readWebSocket (Connection& connection);
    void writeTo (Connection& connection);
    /** Tells that the connection's client is gone, once. */
    void endClient (Connection& connection);
    void closeConnection (Connection& connection);
    void wake();
    bool hasWebSocketClient() const;

    Callbacks callbacks;
    juce::String name, targetId, error;
    std::atomic<int> port { 0 };
    int listenFd = -1, wakeFd = -1;
    std::atomic<bool> quit { false };
    std::unique_ptr<Outbox> outbox;
    std::unique_ptr<ScriptDebugEndpoints> endpoints;
    std::vector<std::unique_ptr<Connection>> connections;
    int nextClient = 1;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (ScriptDebugServer)
};

} // namespace maquillage
