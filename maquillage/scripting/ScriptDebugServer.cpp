/*
 * Serves the script debugger on the loopback address from one thread, which polls the listening
 * socket, its connections and an eventfd. A connection starts as HTTP and may turn into a
 * WebSocket; the newest one to do so holds the client, and the one before it is told to close.
 * Bytes read pass through the HTTP parser or the WebSocket reader to the callbacks, which run on
 * the server thread. Other threads reach the client only through send, which fills the locked
 * outbox and wakes the poll. The connections themselves need no lock while the thread runs, as it
 * alone uses them.
 */
#include "maquillage/scripting/ScriptDebugServer.h"

#include "maquillage/scripting/ScriptDebugHttp.h"
#include "maquillage/scripting/WebSocketCodec.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace maquillage
{

namespace script_debug_server
{

using Clock = std::chrono::steady_clock;

// The poll returns at least this often, so deadlines are noticed on silent sockets too, up to 200
// ms late.
constexpr int pollIntervalMs = 200;
/** The close code telling a client that a newer one took its place. */
constexpr std::uint16_t goingAway = 1001;

/** 128 bits from the kernel's random source, as hex; empty when it cannot give them. */
juce::String makeTargetId()
{
    unsigned char bytes[16];
    std::size_t filled = 0;

    // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // until all 16 are there.
    while (filled < sizeof (bytes))
    {
        const auto got = getrandom (bytes + filled, sizeof (bytes) - filled, 0);

        if (got < 0 && errno != EINTR)
            return {};

        if (got > 0)
            filled += (std::size_t) got;
    }

    return juce::String::toHexString (bytes, (int) sizeof (bytes), 0);
}

// Call it right after the failing call, before anything else can change errno.
juce::String errnoText (const juce::String& what)
{
    return what + ": " + juce::String (std::strerror (errno));
}

} // namespace script_debug_server

using namespace script_debug_server;

/** Messages for the client, handed from any thread to the server's. */
struct ScriptDebugServer::Outbox
{
    std::mutex lock;
    // The id whose messages are accepted, 0 for none. The bytes below are frames already encoded
    // for that client.
    int client = 0;
    std::string bytes;
};

// One accepted socket and its state. Destroying it does not close the socket: closeConnection must
// come first, and leaves fd at -1.
struct ScriptDebugServer::Connection
{
    Connection (int socket, Clock::duration requestTime) : fd (socket), deadline (Clock::now() + requestTime) {}

    // Both parts count: after endClient the connection is still a WebSocket, with its close frame
    // to send, but has no client any more.
    bool holdsClient() const noexcept { return webSocket && client != 0; }

    int fd;
    std::string input, output;
    WebSocketReader reader { maxMessageBytes };
    int client = 0;
    bool webSocket = false;
    bool reading = true;
    bool closeAfterWrite = false;
    bool pinged = false;
    Clock::time_point deadline;
};

ScriptDebugServer::ScriptDebugServer (Callbacks c, const juce::String& n, Deadlines d)
    : callbacks (std::move (c)), deadlines (d), name (n), outbox (std::make_unique<Outbox>())
{
}

ScriptDebugServer::~ScriptDebugServer()
{
    stop();
}

// Starts afresh with a new target id, so a path from an earlier start no longer matches. With port
// 0 the kernel picks a free one, which getsockname then reads back.
bool ScriptDebugServer::start (int wantedPort)
{
    stop();
    targetId = makeTargetId();

    if (targetId.isEmpty())
    {
        error = "no random numbers for the target's path";
        return false;
    }

    listenFd = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    wakeFd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((std::uint16_t) wantedPort);
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t addressSize = sizeof (address);
    const int reuse = 1;

    const auto listening = listenFd >= 0 && wakeFd >= 0
                        && ::setsockopt (listenFd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof (reuse)) == 0
                        && ::bind (listenFd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0
                        && ::listen (listenFd, 8) == 0
                        && ::getsockname (listenFd, reinterpret_cast<sockaddr*> (&address), &addressSize) == 0;

    if (! listening)
    {
        // The text is built before stop, whose close calls could overwrite errno.
        error = errnoText ("cannot listen on 127.0.0.1:" + juce::String (wantedPort));
        stop();
        return false;
    }

    port = ntohs (address.sin_port);
    // Must exist before the thread starts, which uses it without a lock.
    endpoints = std::make_unique<ScriptDebugEndpoints> (port.load(), targetId, name);
    quit = false;
    thread = std::thread ([this] { run(); });
    return true;
}

// Harmless when nothing runs, and also clears up after a start that failed halfway. It must not be
// called from a callback: the server thread would then join itself.
void ScriptDebugServer::stop()
{
    if (thread.joinable())
    {
        quit = true;
        wake();
        // The sockets are closed only after the join, as run polls them until it ends.
        thread.join();
    }

    for (auto* fd : { &listenFd, &wakeFd })
    {
        if (*fd >= 0)
            ::close (*fd);

        *fd = -1;
    }

    port = 0;
}

juce::String ScriptDebugServer::getWebSocketUrl() const
{
    return endpoints != nullptr ? endpoints->getWebSocketUrl() : juce::String();
}

// The id is checked and the frame added under one lock, so the client cannot change in between. A
// message for client 3 that arrives when client 4 has taken over is dropped.
void ScriptDebugServer::send (int client, const std::string& message)
{
    {
        std::lock_guard<std::mutex> guard (outbox->lock);

        if (client == 0 || outbox->client != client)
            return;

        outbox->bytes += encodeWebSocketFrame (websocket_opcode::text, message);
    }

    wake();
}

void ScriptDebugServer::wake()
{
    const std::uint64_t one = 1;

    // The eventfd adds up its writes, so several wakes before the next poll cost one read. A write
    // can be refused for a full counter only while the eventfd is readable anyway, so the result
    // does not matter.
    if (wakeFd >= 0)
        [[maybe_unused]] auto written = ::write (wakeFd, &one, sizeof (one));
}

//==================================================================================================
// Server thread

void ScriptDebugServer::run()
{
    std::vector<pollfd> polled;

    while (! quit.load())
    {
        polled.clear();
        polled.push_back ({ wakeFd, POLLIN, 0 });
        polled.push_back ({ listenFd, POLLIN, 0 });

        // Connection i lands at index i + 2, after the two fixed entries. Asking for POLLOUT with
        // nothing to write would make the poll return at once, over and over.
        for (auto& c : connections)
            polled.push_back ({ c->fd, (short) ((c->reading ? POLLIN : 0) | (c->output.empty() ? 0 : POLLOUT)), 0 });

        if (::poll (polled.data(), polled.size(), pollIntervalMs) < 0 && errno != EINTR)
            break;

        if ((polled[0].revents & POLLIN) != 0)
        {
            // Resets the counter, or every later poll would return at once. It comes before the
            // outbox is taken: a send after this read leaves a new wake for the next poll, while
            // in the other order its wake could be swallowed and the message wait for the timeout.
            std::uint64_t count;
            [[maybe_unused]] auto read = ::read (wakeFd, &count, sizeof (count));
        }

        std::string pending;
        {
            std::lock_guard<std::mutex> guard (outbox->lock);
            pending.swap (outbox->bytes);
        }

        // Connections accepted below are not in the poll list yet: only the first ones are checked.
        const auto polledConnections = connections.size();

        for (std::size_t i = 0; i < polledConnections; ++i)
        {
            auto& c = *connections[i];
            const auto events = polled[i + 2].revents;

            // Handed out before reading, so that a connection which upgrades in this round cannot
            // get messages meant for the client it replaces. What finds no client is dropped with
            // pending.
            if (c.holdsClient() && ! pending.empty())
                c.output += std::exchange (pending, {});

            if ((events & (POLLIN | POLLHUP | POLLERR)) != 0 && c.reading)
                readFrom (c);

            // Tried without waiting for POLLOUT, so an answer just produced usually leaves in the
            // same round.
            if (c.fd >= 0 && ! c.output.empty())
                writeTo (c);

            // A client that does not read while messages pile up.
            if (c.fd >= 0 && c.output.size() > maxPendingBytes)
                closeConnection (c);

            if (c.fd >= 0)
                checkDeadline (c);
        }

        // Runs after the loop because makeRoom may erase a connection, which would shift the
        // indices into polled.
        if ((polled[1].revents & POLLIN) != 0)
            acceptConnections();

        // Connections closed in the loop stay in the list until here for the same reason.
        connections.erase (std::remove_if (connections.begin(), connections.end(), [] (auto& c) { return c->fd < 0; }),
                           connections.end());
    }

    for (auto& c : connections)
        closeConnection (*c);

    connections.clear();
}

void ScriptDebugServer::acceptConnections()
{
    for (;;)
    {
        const auto fd = ::accept4 (listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);

        if (fd < 0)
            return;

        // At the limit a newcomer pushes out a connection without a client; if there is none, it
        // is closed without an answer.
        if (connections.size() >= maxConnections && ! makeRoom())
            ::close (fd);
        else
            connections.push_back (std::make_unique<Connection> (fd, deadlines.request));
    }
}

bool ScriptDebugServer::makeRoom()
{
    // Connections keep the order they came in: the first open one without a client waited longest.
    for (auto& c : connections)
        if (c->fd >= 0 && ! c->holdsClient())
        {
            closeConnection (*c);
            connections.erase (std::find (connections.begin(), connections.end(), c));
            // Returns at once, as the erase has invalidated the loop's iterators.
            return true;
        }

    return false;
}

// A connection without a client is closed at its deadline; a client is pinged first and closed if
// it stays silent. With an idle time of 30 s and an answer time of 10 s, it is pinged after 30 s
// and closed at 40 s.
void ScriptDebugServer::checkDeadline (Connection& c)
{
    const auto now = Clock::now();

    if (now <= c.deadline)
        return;

    if (! c.holdsClient() || c.pinged)
    {
        closeConnection (c);
        return;
    }

    c.output += encodeWebSocketFrame (websocket_opcode::ping, {});
    c.pinged = true;
    c.deadline = now + deadlines.answer;
}

// Must run before the new connection gets its id, or it would end that one too. The old connection
// stays open just long enough to send its close frame.
void ScriptDebugServer::replaceClient()
{
    for (auto& c : connections)
        if (c->fd >= 0 && c->holdsClient())
        {
            c->output += encodeWebSocketClose (goingAway);
            c->reading = false;
            c->closeAfterWrite = true;
            endClient (*c);
        }
}

void ScriptDebugServer::readFrom (Connection& c)
{
    char bytes[65536];
    // Takes at most 64 KB a round, so one busy connection cannot hold up the others; poll reports
    // the rest again.
    const auto got = ::recv (c.fd, bytes, sizeof (bytes), 0);

    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
    {
        closeConnection (c);
        return;
    }

    if (got < 0)
        return;

    if (c.holdsClient())
    {
        // Any bytes from the client prove it alive, not only a pong.
        c.pinged = false;
        c.deadline = Clock::now() + deadlines.idle;
    }

    if (c.webSocket)
    {
        c.reader.append (bytes, (std::size_t) got);
        readWebSocket (c);
    }
    else
    {
        c.input.append (bytes, (std::size_t) got);
        readHttp (c);
    }
}

void ScriptDebugServer::readHttp (Connection& c)
{
    DebugHttpRequest request;
    const auto status = DebugHttpRequest::parse (c.input.data(), c.input.size(), request);

    if (status == DebugHttpRequest::Status::incomplete)
        return;

    const auto reply = status == DebugHttpRequest::Status::complete ? endpoints->answer (request)
                                                                    : ScriptDebugEndpoints::badRequest();
    c.output += reply.bytes;

    if (! reply.upgrade)
    {
        c.reading = false;
        c.closeAfterWrite = true;
        // Gives a slow client a fresh span to fetch the reply; what it still sends is not read.
        c.deadline = Clock::now() + deadlines.request;
        return;
    }

    replaceClient();
    c.webSocket = true;
    c.client = nextClient++;
    c.deadline = Clock::now() + deadlines.idle;
    {
        // The outbox is opened to the new id before the callback, so that opened may already call
        // send. The lock is released first, since send takes it as well.
        std::lock_guard<std::mutex> guard (outbox->lock);
        outbox->client = c.client;
        outbox->bytes.clear();
    }
    callbacks.opened (c.client);

    // Frames the client sent right after its request.
    c.reader.append (c.input.data() + request.headBytes, c.input.size() - request.headBytes);
    c.input.clear();
    readWebSocket (c);
}

// Handles all complete messages in the reader, as one read may bring several. A close or a failure
// ends the client at once, and whatever follows it in the reader is ignored.
void ScriptDebugServer::readWebSocket (Connection& c)
{
    for (;;)
    {
        auto event = c.reader.next();

        switch (event.kind)
        {
            case WebSocketReader::Kind::needMore:
                return;

            case WebSocketReader::Kind::text:
                callbacks.received (c.client, std::move (event.payload));
                break;

            case WebSocketReader::Kind::ping:
                c.output += encodeWebSocketFrame (websocket_opcode::pong, event.payload);
                break;

            case WebSocketReader::Kind::close:
            case WebSocketReader::Kind::failed:
                c.output += encodeWebSocketClose (event.closeCode);
                c.reading = false;
                c.closeAfterWrite = true;
                endClient (c);
                return;
        }
    }
}

void ScriptDebugServer::writeTo (Connection& c)
{
    // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE could end the
    // whole program. A partial write leaves the rest in output for the next round.
    const auto sent = ::send (c.fd, c.output.data(), c.output.size(), MSG_NOSIGNAL);

    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
    {
        closeConnection (c);
        return;
    }

    if (sent > 0)
        c.output.erase (0, (std::size_t) sent);

    if (c.output.empty() && c.closeAfterWrite)
        closeConnection (c);
}

// Reports closed once per client: the id is zeroed before the callback, and a second call returns
// at the top. The outbox is shut before that, so a send from the callback to this client is
// dropped.
void ScriptDebugServer::endClient (Connection& c)
{
    if (c.client == 0)
        return;

    {
        std::lock_guard<std::mutex> guard (outbox->lock);

        if (outbox->client == c.client)
        {
            outbox->client = 0;
            outbox->bytes.clear();
        }
    }

    const auto client = std::exchange (c.client, 0);
    // Limits how long the close frame may wait to be sent.
    c.deadline = Clock::now() + deadlines.request;
    callbacks.closed (client);
}

// May be called again on a closed connection. It only marks the connection with -1 and leaves the
// erasing to the caller, as it runs inside loops over the list.
void ScriptDebugServer::closeConnection (Connection& c)
{
    endClient (c);

    if (c.fd >= 0)
        ::close (c.fd);

    c.fd = -1;
}

} // namespace maquillage
