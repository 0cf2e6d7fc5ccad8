#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace osc
{

class TransportTcp;

/** One accepted TCP connection of a remote app. Its thread "OSC::TcpConnection" reads frames and hands
    each message to the transport; a wrong marker, an oversized length or a closed socket ends the
    connection and tells the transport. */
class TcpInterprocessConnection : private juce::Thread
{
public:
    TcpInterprocessConnection (TransportTcp& transport, std::unique_ptr<juce::StreamingSocket> socket);
    ~TcpInterprocessConnection() override;

    /** Writes one whole frame; false when the socket fails or the frame is not written whole in time,
        which ends the connection. Caller holds the transport's lock. */
    bool writeFrame (const juce::MemoryBlock& frame);

    bool isLost() const noexcept { return lost; }

private:
    TransportTcp& transport;
    std::unique_ptr<juce::StreamingSocket> socket;
    std::atomic<bool> lost { false };

    void run() override;
    bool readExactly (void* destination, std::size_t size);
    bool writeAll (const char* bytes, std::size_t size);
    void setSocketOptions();

    JUCE_DECLARE_NON_COPYABLE (TcpInterprocessConnection)
};

} // namespace osc
