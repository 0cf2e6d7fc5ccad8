#pragma once

#include "maquillage/scripting/ScriptRuntime.h"

#include <functional>
#include <memory>
#include <string>

namespace maquillage
{

/** V8's inspector on the runtime's context, speaking the DevTools protocol with one client at a
    time. The transport's thread hands in what the client does; everything V8 sees happens on the
    script thread, between scripts, or while a script stands paused at a breakpoint (then the
    script thread serves the client until it resumes, and the script's time limit stands still).
    Stopping the running script (a reset, or the manager going) ends a pause. V8 types stay in the
    implementation, which builds without RTTI as libnode does. */
class ScriptInspector
{
public:
    /** Sends a protocol message to the client; called on the script thread. */
    using Sender = std::function<void (int client, const std::string& message)>;

    /** wake: asks for processMessages on the script thread; called on the transport's thread. */
    ScriptInspector (ScriptRuntime& runtime, Sender sender, std::function<void()> wake);
    ~ScriptInspector();

    // Transport thread: what the client does. A client replaces the one before it.
    void clientOpened (int client);
    void messageReceived (int client, std::string message);
    void clientClosed (int client);

    /** On: the inspector follows the runtime's contexts from now on. Off: drops the client's
        session and what it sent. Script thread. */
    void setEnabled (bool on);

    /** Serves what the client sent so far. Script thread. */
    void processMessages();

private:
    class Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE (ScriptInspector)
};

} // namespace maquillage
