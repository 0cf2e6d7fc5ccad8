/*
 * Launches a command and blocks until its first output line, which is read as the port.
 */
#include "tests/support/ServerProcess.h"

namespace test_support
{

bool ServerProcess::start (const juce::StringArray& command)
{
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return false;

    juce::String line;
    char c = 0;

    // The loop also ends when the output closes; an empty line then yields port 0 and a failed
    // start.
    while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
        line += c;

    port = line.getIntValue();
    return port > 0;
}

void ServerProcess::stop()
{
    if (! process.isRunning())
        return;

    process.kill();
    process.waitForProcessToFinish (10000);
}

} // namespace test_support
