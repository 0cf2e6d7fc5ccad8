#pragma once

#include "engine/tempo/osc/Server.h"

#include <atomic>

namespace marlowfen_engine
{

/** The engine's listener of the remote-control server: created at start-up after the server has its
    alias translator, it keeps the number of connected remote apps. */
class Osc : public osc::Server::ServerListener
{
public:
    Osc();
    ~Osc() override;

    /** Called with the server's clients lock held. */
    void clientCountChanged (int count) override;
    int getClientCount() const noexcept { return clientCount; }

private:
    std::atomic<int> clientCount { 0 };

    JUCE_DECLARE_NON_COPYABLE (Osc)
};

} // namespace marlowfen_engine
