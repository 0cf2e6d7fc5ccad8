#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace test_support
{

/** A listener on 127.0.0.1 at a free port that answers nobody: it counts the connections made to
    it and closes each at once, or holds each open without a word, so that a client's request
    waits until the client gives it up. */
class LoopbackListener
{
public:
    enum class Connections { closed, held };

    explicit LoopbackListener (Connections kept = Connections::closed);
    ~LoopbackListener();

    /** A port of 127.0.0.1 where nothing listens: taken from the system, then given back. */
    static int closedPort();

    bool isListening() const { return acceptor.joinable(); }
    int getPort() const { return listener.getBoundPort(); }
    /** "https://127.0.0.1:<port>": a server that speaks no TLS. */
    juce::String httpsAddress() const { return "https://127.0.0.1:" + juce::String (getPort()); }
    int count() const { return connections.load(); }

    /** Whether a held connection is still open at the client's end: what it sent is read and
        dropped, and the end of its stream means the client gave it up. */
    bool anyHeldOpen();

private:
    juce::StreamingSocket listener;
    std::atomic<int> connections { 0 };
    std::mutex heldLock;
    std::vector<std::unique_ptr<juce::StreamingSocket>> held;
    std::thread acceptor;
};

} // namespace test_support
