/*
 * A background thread accepts connections, counts them, and drops or keeps each one. The caller's
 * thread later examines the kept ones, so a mutex guards that list while the count is atomic.
 */
#include "tests/support/LoopbackListener.h"

namespace test_support
{

LoopbackListener::LoopbackListener (Connections kept)
{
    if (! listener.createListener (0, "127.0.0.1"))
        return;

    acceptor = std::thread ([this, kept] {
        while (auto* connection = listener.waitForNextConnection())
        {
            std::unique_ptr<juce::StreamingSocket> taken (connection);
            ++connections;

            if (kept == Connections::held)
            {
                const std::lock_guard<std::mutex> guard (heldLock);
                held.push_back (std::move (taken));
            }
        }
    });
}

LoopbackListener::~LoopbackListener()
{
    // Closing the socket makes waitForNextConnection() return null and so ends the thread's loop;
    // joining first would wait for ever.
    listener.close();

    if (acceptor.joinable())
        acceptor.join();
}

int LoopbackListener::closedPort()
{
    juce::StreamingSocket taken;
    taken.createListener (0, "127.0.0.1");
    const auto port = taken.getBoundPort();
    taken.close();
    return port;
}

bool LoopbackListener::anyHeldOpen()
{
    const std::lock_guard<std::mutex> guard (heldLock);
    bool open = false;

    for (auto& connection : held)
    {
        char sent[4096];

        // The zero time-out polls without blocking. Ready but with nothing to read means the peer
        // has closed; the slot then stays null and later calls skip it.
        while (connection != nullptr && connection->waitUntilReady (true, 0) == 1)
            if (connection->read (sent, sizeof (sent), false) <= 0)
                connection.reset();

        open = open || connection != nullptr;
    }

    return open;
}

} // namespace test_support
