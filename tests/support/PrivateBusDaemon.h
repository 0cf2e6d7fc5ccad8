#pragma once

#include <juce_core/juce_core.h>

namespace test_support
{

/** A D-Bus daemon of the test's own on a socket in a temporary folder, never the system bus.
    Anyone may own names on it. Message thread (the test's main thread). */
class PrivateBusDaemon
{
public:
    /** Starts the daemon and waits until its socket exists. */
    PrivateBusDaemon();
    ~PrivateBusDaemon();

    bool isRunning() const noexcept { return running; }

    /** The D-Bus address of the bus ("unix:path=..."). */
    const juce::String& getAddress() const noexcept { return address; }

private:
    juce::File folder;
    juce::String address;
    juce::ChildProcess daemon;
    bool running = false;
};

} // namespace test_support
