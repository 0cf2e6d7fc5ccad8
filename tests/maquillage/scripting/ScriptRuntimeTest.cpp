/*
 * Exercises the script runtime through the action manager, from the refusal before any skin exists
 * to destruction with scripts still queued. Skin scripts and handler calls are queued and run one
 * after another on the script thread, while a waited run holds up the caller until its result is
 * there. Many tests rely on that order: a waited script sent after queued ones sees their effects.
 * Log lines travel through the message thread, so they are awaited by running its loop.
 */
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "tests/maquillage/scripting/ScriptFixture.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace maquillage;

namespace ScriptRuntimeTest
{

using script_fixture::ScriptFixture;

// A plain TEST, since the fixture would load a skin at once. All three ways to run a script,
// queued, delayed and waited for, must answer -1 while there is no context.
TEST (ScriptRuntimeWithoutSkin, RefusesEveryScriptBeforeTheFirstSkinLoad)
{
    auto& manager = GuiActionManager::getInstance();
    juce::String result;

    EXPECT_EQ (-1, manager.runScript ("1", result));
    EXPECT_EQ (-1, manager.runScript ("1", result, {}, 250));
    EXPECT_EQ (-1, manager.runScript ("1", result, {}, 0, true));
    // getInstance created the manager here and no fixture removes it, so the test does, and the
    // next one starts with a new manager.
    GuiActionManager::deleteInstance();
}

TEST_F (ScriptFixture, WaitedScriptsAnswerTheirLastValue)
{
    EXPECT_EQ ("3", evaluate ("1 + 2"));
    EXPECT_EQ ("text", evaluate ("'te' + 'xt'"));
    EXPECT_EQ ("", evaluate ("undefined"));
    // evaluate also expects runScript to answer 0, so a script that throws still counts as having
    // run and merely has an empty result. A script that is stopped answers -1 instead.
    EXPECT_EQ ("", evaluate ("throw new Error ('boom')"));
}

TEST_F (ScriptFixture, ErrorsReachTheDeveloperLogWithFileAndLine)
{
    struct Case
    {
        const char* script;
        const char* firstLine;
        const char* lineNumber;
    };

    const Case cases[] = {
        { "var a = 1;\nvar b = ;\n", "Script error:SyntaxError: Unexpected token ';'", "Line: 2" },
        { "var a = 1;\n\nthrow new Error ('deliberate');\n", "Error: deliberate", "Line: 3" },
        { "undefinedFunction();", "ReferenceError: undefinedFunction is not defined", "Line: 1" },
    };

    for (auto& c : cases)
    {
        // Late lines of the previous case are let in before the log is cleared; otherwise lines[0]
        // could belong to another script.
        test_support::runPostedMessages();
        DeveloperConsole::getInstance().clear();
        manager().executeSkinScript (c.script, "broken.js");
        // Has to be an ASSERT, because the two lines are indexed next.
        ASSERT_TRUE (waitForLogLines (2)) << c.script;

        const auto lines = DeveloperConsole::getInstance().getLines();
        EXPECT_TRUE (lines[0].text.startsWith (c.firstLine)) << lines[0].text;
        EXPECT_EQ (DeveloperConsole::error, lines[0].level);
        EXPECT_TRUE (lines[1].text.contains ("Filename: broken.js")) << lines[1].text;
        EXPECT_TRUE (lines[1].text.contains (c.lineNumber)) << lines[1].text;
    }

    EXPECT_EQ ("ok", evaluate ("'ok'"));
}

TEST_F (ScriptFixture, TextsCrossBothWaysWithLineBreaksQuotesAndNonAscii)
{
    // Includes the Unicode line and paragraph separators, both quote signs with backslashes, a
    // text that would break out of a badly quoted call, and the empty text.
    const juce::String texts[] = {
        juce::String::fromUTF8 ("Grüße, 音楽 ✓ 🎛"),
        "two\nlines\r\nand a tab\t",
        "quotes ' \" ` and back\\slashes \\' \\n",
        juce::String::fromUTF8 ("separators \xe2\x80\xa8 and \xe2\x80\xa9 inside"),
        "</script><!-- ${injection} ')); throw 1; //",
        "",
    };

    evaluate ("var received = [];\nfunction keep (text) { received.push (text); return text; }");

    for (auto& text : texts)
    {
        // As a script value, as a quoted call argument, and back as a result.
        manager().callHandler ("keep", { text }, "test");
        // quoteScriptArgument supplies the parentheses too, so the joined text is a complete call
        // of keep.
        EXPECT_EQ (text, evaluate ("keep" + GuiActionManager::quoteScriptArgument (text)));
        // The call above appended the newest entry, so the one before it came through callHandler.
        // After the first text the list has two entries and index 0 is read.
        EXPECT_EQ (text, evaluate ("received[received.length - 2]"));
        EXPECT_EQ (text, evaluate (GuiActionManager::escapeScriptString (text)));
    }

    EXPECT_TRUE (DeveloperConsole::getInstance().getLines().isEmpty());
}

TEST_F (ScriptFixture, AnInfiniteLoopIsTerminatedAndLaterScriptsRun)
{
    manager().setScriptTimeLimit (200);

    // Queued, so this returns while the loop spins. The waited script behind it gets its turn only
    // once the loop has been stopped after 200 ms.
    manager().executeSkinScript ("while (true) {}", "loop.js");
    EXPECT_EQ ("after", evaluate ("'after'"));
    EXPECT_TRUE (logContains ("Script terminated: loop.js"));

    // A waited-for run that has to be stopped is a failure, and the program goes on.
    juce::String result;
    EXPECT_EQ (-1, manager().runScript ("for (;;) {}", result, "test", 0, true));
    EXPECT_EQ ("2", evaluate ("1 + 1"));
}

TEST_F (ScriptFixture, AScriptStoppedByASkinLoadIsNotReportedAsOverrunning)
{
    // Signalled from inside the script to prove that it is running. Without it the reload might
    // drop the script while still queued, and there would be no termination to log.
    juce::WaitableEvent looping;
    addFunctionAndReload ("looping", [&looping] (const juce::Array<juce::var>&) {
        looping.signal();
        return juce::var();
    });

    manager().executeSkinScript ("looping(); while (true) {}", "loop.js");
    ASSERT_TRUE (looping.wait (30000));
    reload();

    EXPECT_TRUE (logContains ("Script terminated: loop.js was stopped before it finished"));
    // logLacks first lets the posted lines arrive, so a late message about the time limit would
    // still be caught.
    EXPECT_TRUE (logLacks ("loop.js ran longer than")) << "the 30 s limit was never reached";
}

TEST_F (ScriptFixture, HugeStringsLeaveTheRuntimeWorking)
{
    // Copying megabytes is slow under the sanitizers.
    manager().setScriptTimeLimit (30000);
    EXPECT_EQ ("5000000", evaluate ("var big = 'x'.repeat (5000000); big.length"));

    juce::String result;
    EXPECT_EQ (0, manager().runScript ("big", result, "test", 0, true));
    EXPECT_EQ (5000000, result.length());

    DeveloperConsole::getInstance().clear();
    // The length doubles each round, so the engine's limit for strings is met after a few dozen
    // rounds and the loop ends by an exception instead of the time limit.
    evaluate ("var s = 'x'; while (true) s += s;");
    EXPECT_TRUE (logContains ("RangeError: Invalid string length"));
    EXPECT_EQ ("fine", evaluate ("'fine'"));
}

TEST_F (ScriptFixture, ThrowingHandlersLeaveTheOtherHandlersRunning)
{
    evaluate ("var calls = [];\n"
              "function thrower (text) { throw new Error ('handler failed'); }\n"
              "function keeper (text) { calls.push (text); }");

    // Two of the three calls in a round fail, one by throwing and one for want of a function; the
    // keeper must still collect 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
    {
        manager().callHandler ("thrower", { i }, "test");
        manager().callHandler ("keeper", { i }, "test");
        manager().callHandler ("notAFunction", { i }, "test");
    }

    EXPECT_EQ ("0,1,2", evaluate ("calls.join()"));
    EXPECT_TRUE (logContains ("Error: handler failed"));
    EXPECT_TRUE (logContains ("ReferenceError: notAFunction is not defined"));
}

TEST_F (ScriptFixture, AMessageThreadCallFailsFastWhileTheMessageThreadWaits)
{
    // What a dialog does: it needs the message thread.
    std::atomic<int> shown { 0 };
    addFunctionAndReload ("alert", [&shown] (const juce::Array<juce::var>&) -> juce::var {
        return manager().callOnMessageThread ("alert", [&shown] { ++shown; });
    });

    // evaluate blocks the message thread until the script ends, so a script waiting for that
    // thread would never finish. The call is refused instead, answers false, and the counter stays
    // 0.
    EXPECT_EQ ("false", evaluate ("alert ('waited for')"));
    EXPECT_TRUE (logContains ("alert was refused"));
    EXPECT_EQ (0, shown.load());

    evaluate ("var answer = 'none';");
    // Queued this time, so the message loop is free to carry out the call, which then answers
    // true. The waited read of answer comes after this script in the queue and so sees the final
    // value.
    manager().executeSkinScript ("answer = String (alert ('queued'));", "dialog.js");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return shown.load() == 1; }, 20000));
    EXPECT_EQ ("true", evaluate ("answer"));
}

TEST_F (ScriptFixture, DelayedScriptsRunOnceWithGrowingIds)
{
    evaluate ("var ticks = [];");
    juce::String ignored;
    // For a delayed script the return value is its id, and ids start at 0, the same number that
    // means success for a script run at once.
    EXPECT_EQ (0, manager().runScript ("ticks.push ('a')", ignored, {}, 30));
    // 'b' is due after the cancelled one: once it has run, the cancelled one would have.
    EXPECT_EQ (1, manager().runScript ("ticks.push ('b')", ignored, {}, 60));
    EXPECT_EQ (2, manager().runScript ("ticks.push ('cancelled')", ignored, {}, 30));
    manager().cancelDelayedScript (2);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return evaluate ("ticks.length") == "2"; }, 20000));
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ ("a,b", evaluate ("ticks.join()"));

    // After a reset nothing of the old skin runs, and ids go on growing.
    EXPECT_EQ (3, manager().runScript ("ticks.push ('old skin')", ignored, {}, 30));
    reload();
    EXPECT_EQ ("undefined", evaluate ("typeof ticks"));
    // The id is 4 although the manager was reset, so an id kept from the old skin can't match a
    // script of the new one.
    EXPECT_EQ (4, manager().runScript ("var late = 1;", ignored, {}, 1));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return evaluate ("typeof late") == "number"; }, 20000));
    EXPECT_EQ ("undefined", evaluate ("typeof ticks"));
    // Run in the new context, the old script would have failed with a ReferenceError naming ticks.
    EXPECT_TRUE (logLacks ("ticks"));
}

TEST_F (ScriptFixture, DelayedScriptsFromTheScriptThreadAreStoredOnTheMessageThread)
{
    // Here runScript is called on the script thread itself, unlike in the other delayed tests.
    addFunctionAndReload ("later", [] (const juce::Array<juce::var>& arguments) -> juce::var {
        juce::String ignored;
        return manager().runScript (arguments[0].toString(), ignored, {}, 5);
    });

    evaluate ("var fired = 0;");
    manager().executeSkinScript ("for (var i = 0; i < 20; ++i) later ('++fired');", "timers.js");
    // A script lost on its way between the threads would leave the count below 20 and let the wait
    // run out.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return evaluate ("fired") == "20"; }, 20000));
}

TEST_F (ScriptFixture, AReloadDiscardsTheGlobalsOfThePreviousSkin)
{
    evaluate ("var fromOldSkin = 42;");
    reload();
    EXPECT_EQ ("undefined", evaluate ("typeof fromOldSkin"));
}

TEST_F (ScriptFixture, TheManagerCanBeDestroyedWhileScriptsAreQueuedAndRunning)
{
    manager().setScriptTimeLimit (100);

    // Run one after another to their limit of 100 ms, the fifty loops would take five seconds.
    // Destruction meets one of them at work or about to start, and the rest in the queue.
    for (int i = 0; i < 50; ++i)
        manager().executeSkinScript ("for (;;) {}", "busy.js");

    GuiActionManager::deleteInstance();
    // getInstance would create a new manager, so the check uses the call that doesn't. The
    // fixture's destructor then deletes again with no instance left.
    EXPECT_EQ (nullptr, GuiActionManager::getInstanceWithoutCreating());
}

} // namespace ScriptRuntimeTest
