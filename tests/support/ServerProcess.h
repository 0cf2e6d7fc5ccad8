#pragma once

#include <juce_core/juce_core.h>

namespace test_support
{

/** A test's local server run as a child process that prints the port it listens on as its first
    line. Stopped (killed, and waited for) at `stop` or on destruction. */
class ServerProcess
{
public:
    ~ServerProcess() { stop(); }

    /** Starts the command and reads its port: false when it did not start or printed no port. */
    bool start (const juce::StringArray& command);
    void stop();

    int getPort() const noexcept { return port; }

private:
    juce::ChildProcess process;
    int port = 0;
};

} // namespace test_support
