#pragma once

#include "maquillage/scripting/ScriptRuntime.h"

#include <functional>
#include <memory>
#include <string>

namespace maquillage
{

/** Lets one debugger client at a time look into the skin's scripts through V8's inspector.

    The socket thread only queues what the client sends; V8 is touched on the script thread alone.
    A script halted at a breakpoint keeps the script thread busy serving the client until it goes
    on, and its time limit is held meanwhile; terminating the script releases it. Built without
    RTTI, like libnode, so V8's types stay in the .cpp file. */
class ScriptInspector
{
public:
    /** Sends a protocol message to the client; called on the script thread. */
    using Sender = std::function<void (int client, const std::string& message)>;

    /** wake is called on the socket thread whenever something was queued: it should get
        processMessages run on the script thread. */
    ScriptInspector (ScriptRuntime& runtime, Sender sender, std::function<void()> wake);
    ~ScriptInspector();

    // Socket thread. A newly opened client takes over from the previous one.
    void clientOpened (int client);
    void messageReceived (int client, std::string message);
    void clientClosed (int client);

    /** Turned on, every context the runtime makes from now on is inspected; turned off, the
        client's session and anything it queued are dropped. Script thread. */
    void setEnabled (bool on);

    /** Handles what the client has queued so far; later messages wait for the next call, so other
        jobs of the script thread go between them. Script thread. */
    void processMessages();

private:
    class Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE (ScriptInspector)
};

} // namespace maquillage
