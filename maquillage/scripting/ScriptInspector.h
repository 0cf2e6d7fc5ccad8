#pragma once

#include "maquillage/scripting/ScriptRuntime.h"

#include <functional>
#include <memory>
#include <string>

namespace maquillage
{

/** Connects one debugger client at a time to V8's inspector for the skin's scripts.

    Only the script thread touches V8; the socket thread just queues what the client sends. While
    a script sits at a breakpoint the script thread serves the client, and the script's time limit
    does not run; stopping the script ends the pause. libnode has no RTTI, so V8's types are kept
    out of this header. */
class ScriptInspector
{
public:
    /** Sends a protocol message to the client; called on the script thread. */
    using Sender = std::function<void (int client, const std::string& message)>;

    /** wake is called on the socket thread after each queued event; it must arrange for
        processMessages to run on the script thread. */
    ScriptInspector (ScriptRuntime& runtime, Sender sender, std::function<void()> wake);
    ~ScriptInspector();

    // Socket thread. A newly opened client takes over from the previous one.
    void clientOpened (int client);
    void messageReceived (int client, std::string message);
    void clientClosed (int client);

    /** On: every new context of the runtime can be debugged. Off: drops the client's session
        and its queued events. Script thread. */
    void setEnabled (bool on);

    /** Handles the events queued before the call. Later ones wait for the next call, so other
        script-thread jobs are not starved by a busy client. Script thread. */
    void processMessages();

private:
    class Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE (ScriptInspector)
};

} // namespace maquillage
