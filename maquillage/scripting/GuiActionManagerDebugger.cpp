/*
 * Runs the script debugger's switch and its message traffic. enableDebugger gathers the port and
 * title, then a script-thread job builds or drops the server. The server's callbacks hand client
 * traffic to the inspector, whose answers go back through the server. The inspector is made once
 * and kept across switches, while each successful switch-on gets a new server.
 */
#include "maquillage/scripting/GuiActionManager.h"

#include "maquillage/scripting/ScriptDebugServer.h"
#include "maquillage/scripting/ScriptInspector.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "services/settings/SettingsManager.h"

namespace maquillage
{

namespace gui_action_manager_debugger
{

/** What the debugger's client shows as the target's title. */
juce::String debuggerName()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        return application->getApplicationName() + " " + application->getApplicationVersion();

    return "Calderwave";
}

} // namespace gui_action_manager_debugger

using namespace gui_action_manager_debugger;

void GuiActionManager::enableDebugger (bool on)
{
    // The port and the title are read on the calling thread and copied into the job, so the script
    // thread never touches settingsManager.
    addJob ("EnableDebuggerJob", [this, on, port = readDebuggerPort(), name = debuggerName()] {
        switchDebugAgent (on, port, name);
    }, false);
}

int GuiActionManager::readDebuggerPort() const
{
    // Anything but an existing int from 0 to 65535 falls back to the default: 70000 gives 9222,
    // while 0 passes.
    if (settingsManager != nullptr)
        if (const auto id = settingsManager->getIdForKey (debuggerPortKey); settingsManager->hasSetting (id))
            if (const auto value = settingsManager->copyValue (id); value.isInt() && value.getInt() >= 0
                                                                    && value.getInt() <= 65535)
                return value.getInt();

    return defaultDebuggerPort;
}

void GuiActionManager::switchDebugAgent (bool on, int port, const juce::String& name)
{
    if (! on)
    {
        stopDebugAgent();
        log ("\"V8 Standalone VM\" debugger connection closed.", DeveloperConsole::debug);
        return;
    }

    // A second switch-on changes nothing, even with another port; switch off first.
    if (debugServer != nullptr)
        return;

    if (inspector == nullptr)
        inspector = std::make_unique<ScriptInspector> (
            *runtime,
            [this] (int client, const std::string& message) {
                // The inspector outlives the server, so a message may find none and is dropped.
                if (debugServer != nullptr)
                    debugServer->send (client, message);
            },
            [this] { queueDebugMessages(); });

    ScriptDebugServer::Callbacks callbacks;
    callbacks.opened = [this] (int client) { inspector->clientOpened (client); };
    callbacks.received = [this] (int client, std::string message) { inspector->messageReceived (client, std::move (message)); };
    callbacks.closed = [this] (int client) { inspector->clientClosed (client); };

    auto server = std::make_unique<ScriptDebugServer> (std::move (callbacks), name);

    // debugServer is set only after a successful start, so a failed one can be tried again.
    if (! server->start (port))
    {
        log ("\"V8 Standalone VM\" debugger could not start: " + server->getError(), DeveloperConsole::error);
        return;
    }

    debugServer = std::move (server);
    inspector->setEnabled (true);
    log ("\"V8 Standalone VM\" debugger connection opened (port " + juce::String (debugServer->getPort()) + ")...",
         DeveloperConsole::debug);
}

void GuiActionManager::stopDebugAgent()
{
    // The server's thread ends before the inspector forgets the client.
    debugServer.reset();

    if (inspector != nullptr)
        inspector->setEnabled (false);
}

void GuiActionManager::queueDebugMessages()
{
    // Requests made while a job is still waiting share that job.
    if (! debugMessagesQueued.exchange (true))
        addJob ("ProcessDebugMessagesJob", [this] {
            // Cleared before processing: a message arriving meanwhile queues another job instead
            // of being left behind.
            debugMessagesQueued = false;

            if (inspector != nullptr)
                inspector->processMessages();
        }, false);
}

} // namespace maquillage
