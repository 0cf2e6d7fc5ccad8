/*
 * Tests the debugger through the GuiActionManager, with scripts that run, pause and end while a
 * client is connected. The fixture supplies the port setting, switchOn finds the chosen port in
 * the console log, and targetPath asks the discovery page for the WebSocket path. The client is
 * either a Node process, which reports what it saw as JSON, or a DebugClientSocket that sends the
 * protocol's messages itself. The tests then compare the answers, the log and the values the
 * scripts left behind.
 */
#include "services/settings/Setting.h"
#include "services/settings/SettingsManager.h"
#include "tests/maquillage/scripting/DebugClientSocket.h"
#include "tests/maquillage/scripting/NodeTools.h"
#include "tests/maquillage/scripting/ScriptFixture.h"

using debug_client_socket::DebugClientSocket;

namespace script_debugger_test
{

/** The debugger's port setting, 0: every test gets a free port. */
class PortSetting : public settings::SettingsProvider
{
public:
    int getNumSettings() const override { return 1; }
    void getSettingIds (juce::Array<int>& ids) const override { ids.add (0); }
    void describeSetting (int, settings::Setting& setting) override
    {
        setting.defineHidden (maquillage::GuiActionManager::debuggerPortKey, settings::PropertyValue (0));
    }
};

/** A skin whose scripts may queue more scripts (runLater), with the debugger switched on. */
class ScriptDebugger : public script_fixture::ScriptFixture
{
protected:
    ScriptDebugger()
    {
        settingsManager.addProvider (portSetting);
        manager().setSettingsManager (&settingsManager);
        // Queues its first argument as a script named "later", which the debugger knows as
        // "native:later", and returns before that script's result is known.
        manager().addScriptFunction ("runLater", [] (const juce::Array<juce::var>& arguments) {
            juce::String ignored;
            manager().runScript (arguments[0].toString(), ignored, "later");
            return juce::var();
        });
        reload();
        // Serves as a sign of life: reading 21 back later shows that scripts still run and that
        // the skin's state is intact.
        evaluate ("var skinValue = 21;");
    }

    ~ScriptDebugger() override
    {
        // The manager holds a pointer to settingsManager, a member of this fixture, so it has to
        // go before the members do.
        maquillage::GuiActionManager::deleteInstance();
        settingsManager.removeProvider (portSetting);
    }

    /** Switches the debugger on and answers the port it logged. */
    int switchOn()
    {
        manager().enableDebugger (true);
        const juce::String opened = "debugger connection opened (port ";
        EXPECT_TRUE (logContains (opened));

        // Takes the first matching line. getIntValue reads the digits after "(port " and stops at
        // the next other character. Without such a line the answer is 0, after the failed check
        // above.
        for (auto& line : maquillage::DeveloperConsole::getInstance().getLines())
            if (line.text.contains (opened))
            {
                EXPECT_EQ (maquillage::DeveloperConsole::debug, line.level);
                return line.text.fromFirstOccurrenceOf (opened, false, false).getIntValue();
            }

        return 0;
    }

    /** A client on the debugger's WebSocket, after switching it on; with the debugger domain
        enabled when asked. */
    std::unique_ptr<DebugClientSocket> connectClient (bool enableDebuggerDomain)
    {
        const auto port = switchOn();
        auto client = std::make_unique<DebugClientSocket> (port);
        EXPECT_EQ (101, client->upgrade (targetPath (port), port));

        if (enableDebuggerDomain)
        {
            // Waits for the answer, so the domain is on before the caller goes on. The comma in
            // the awaited text keeps id 1 from matching 10 or 11. Further commands need ids of
            // their own, from 2 up.
            client->sendText (R"({"id":1,"method":"Debugger.enable"})");
            EXPECT_TRUE (client->readUntil ("\"id\":1,"));
        }

        return client;
    }

    // The path holds the target's id, so it is asked for over a separate HTTP connection. The
    // slash is kept, as the upgrade needs it.
    static juce::String targetPath (int port)
    {
        DebugClientSocket http (port);
        http.request ("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string (port) + "\r\n\r\n");
        const auto body = http.reply.substr (http.reply.find ("\r\n\r\n") + 4);
        return juce::JSON::parse (juce::String (body))[0]["webSocketDebuggerUrl"].toString().fromLastOccurrenceOf ("/", true, false);
    }

    // Declared before settingsManager, which refers to it, and therefore destroyed after it.
    PortSetting portSetting;
    settings::SettingsManager settingsManager;
};

TEST_F (ScriptDebugger, ANodeClientEvaluatesPausesAndStopsAtBreakpoints)
{
    // A paused script stands still three times longer than scripts may run, and is not stopped.
    manager().setScriptTimeLimit (300);
    const auto port = switchOn();
    ASSERT_GT (port, 0);

    const auto seen = node_tools::runDebuggerClient (port, "session", { "PAUSE_MS=900" });

    EXPECT_EQ (juce::String::fromUTF8 ("42 \xc3\xa9\n"), seen["evaluated"].toString());
    EXPECT_TRUE (seen["browser"].toString().isNotEmpty());
    EXPECT_EQ ("native:later", seen["pausedIn"].toString());
    // Line numbers count from 0: the pause is on the first line, the breakpoint on the second.
    EXPECT_EQ (0, (int) seen["pausedAtLine"]);
    EXPECT_EQ ("true", seen["resumed"].toString());
    EXPECT_TRUE ((bool) seen["breakpointHit"]);
    EXPECT_EQ (1, (int) seen["breakpointLine"]);
    EXPECT_TRUE (logLacks ("Script terminated: native:later"));
    EXPECT_EQ ("21", evaluate ("skinValue"));
}

TEST_F (ScriptDebugger, StrangersWebPagesAndWrongPathsAreRefused)
{
    const auto seen = node_tools::runDebuggerClient (switchOn(), "refused", {});

    EXPECT_EQ (403, (int) seen["foreignHost"]);
    EXPECT_EQ (403, (int) seen["webPageOrigin"]);
    EXPECT_EQ (403, (int) seen["webSocketFromPage"]);
    // Here it matters just that no WebSocket is opened; the exact status is left open.
    EXPECT_NE (101, (int) seen["webSocketForeignHost"]);
    EXPECT_EQ (404, (int) seen["webSocketWrongPath"]);
    EXPECT_EQ (101, (int) seen["webSocketFromDevTools"]);
}

TEST_F (ScriptDebugger, NothingListensOnceOffAndEverySwitchOffIsLogged)
{
    const auto port = switchOn();
    manager().enableDebugger (false);
    ASSERT_TRUE (logContains ("\"V8 Standalone VM\" debugger connection closed."));

    EXPECT_TRUE ((bool) node_tools::runDebuggerClient (port, "closed", {})["refused"]);

    // Cleared so that the line found next comes from the second switch-off, which is logged
    // although the debugger is already off.
    maquillage::DeveloperConsole::getInstance().clear();
    manager().enableDebugger (false);
    EXPECT_TRUE (logContains ("\"V8 Standalone VM\" debugger connection closed."));
}

TEST_F (ScriptDebugger, AReloadKeepsTheClientAndItsBreakpoints)
{
    auto client = connectClient (true);
    // Names a script that has not run yet. The breakpoint is tied to the URL, so it takes hold
    // when "native:later" is compiled after the reload.
    client->sendText (R"({"id":2,"method":"Debugger.setBreakpointByUrl","params":{"url":"native:later","lineNumber":0}})");
    ASSERT_TRUE (client->readUntil ("\"id\":2,"));

    reload();
    evaluate ("runLater('var stopsHere = 1;')");
    EXPECT_TRUE (client->readUntil ("Debugger.paused"));
    // The script has to be resumed before stopsHere can be read: it is paused ahead of the
    // assignment.
    client->sendText (R"({"id":3,"method":"Debugger.resume"})");
    EXPECT_TRUE (client->readUntil ("\"id\":3,"));
    EXPECT_EQ ("1", evaluate ("stopsHere"));
}

TEST_F (ScriptDebugger, TheManagerGoesWhileAScriptIsPausedAndAClientTalks)
{
    auto client = connectClient (true);
    juce::String ignored;
    // Returns without waiting for the script, which then stands at its debugger statement.
    manager().runScript ("debugger;", ignored, "paused");
    ASSERT_TRUE (client->readUntil ("Debugger.paused"));

    std::atomic<bool> stop { false };
    // Sends commands without a break, so the manager is deleted while messages are still coming
    // in. The ids start at 10 to stay clear of the one used for enabling.
    std::thread chatter ([&] {
        for (int id = 10; ! stop.load(); ++id)
            client->sendText (R"({"id":)" + std::to_string (id) + R"(,"method":"Runtime.evaluate","params":{"expression":"1"}})");
    });

    // Has to return although the script is paused and nobody resumes it; a wait for the script to
    // finish by itself would hang here.
    maquillage::GuiActionManager::deleteInstance();
    stop = true;
    chatter.join();
    EXPECT_TRUE (client->waitForEnd());
}

TEST_F (ScriptDebugger, AClientLeavingAPausedScriptLetsItRunOn)
{
    auto client = connectClient (true);
    juce::String ignored;
    manager().runScript ("debugger;\nvar afterPause = 'ran';", ignored, "paused");
    ASSERT_TRUE (client->readUntil ("Debugger.paused"));

    // Nobody is left to resume the script, so the server's side has to let it go. 'ran' is
    // assigned after the debugger statement, which shows that the script went on and was not cut
    // off there.
    client->close();
    EXPECT_EQ ("ran", evaluate ("afterPause"));
}

TEST_F (ScriptDebugger, TheMessageThreadWaitsForAPausedScriptOnlyAsLongAsForAnyScript)
{
    manager().setScriptTimeLimit (200);
    auto client = connectClient (true);
    juce::String result;

    // The last argument makes the caller wait. The script stays paused beyond the 200 ms limit, so
    // the result is -1, and the client is told that the pause is over.
    EXPECT_EQ (-1, manager().runScript ("debugger;\n'finished'", result, "waited", 0, true));
    EXPECT_TRUE (client->readUntil ("Debugger.resumed"));

    // That wait used up this step's waiting time: the next step of the message thread has its own.
    test_support::runPostedMessages();
    EXPECT_EQ ("21", evaluate ("skinValue"));
}

TEST_F (ScriptDebugger, ACommandThatNeverEndsIsStoppedAfterTheTimeLimit)
{
    manager().setScriptTimeLimit (200);
    auto client = connectClient (false);
    // The loop has no end, so an answer to id 1 can come only after the command has been stopped.
    // skinValue then shows that stopping it left the script engine usable.
    client->sendText (R"({"id":1,"method":"Runtime.evaluate","params":{"expression":"for (;;) {}"}})");
    EXPECT_TRUE (client->readUntil ("\"id\":1,"));
    EXPECT_TRUE (logContains ("Debugger command stopped: it ran longer than 200 ms"));
    EXPECT_EQ ("21", evaluate ("skinValue"));
}

} // namespace script_debugger_test
