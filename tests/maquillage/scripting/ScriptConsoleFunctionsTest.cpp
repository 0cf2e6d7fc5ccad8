/*
 * Checks the functions a skin's script uses to talk to the developer: help, log, dbg, logStack and
 * assert. A test runs a script through the fixture, which queues it and turns the message loop
 * until its answer is back, then reads the lines of the DeveloperConsole. The console is one
 * shared instance, so it is cleared before the tests and between the cases that look at its lines.
 */
#include "maquillage/scripting/ScriptFunctionTable.h"
#include "tests/maquillage/scripting/ScriptApiFixture.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace ScriptConsoleFunctionsTest
{

class ConsoleFunctions : public script_api_fixture::ScriptApiFixture
{
protected:
    // The set-up loads the skin twice; a slow build (a sanitizer's) may still be running the first
    // load's script when the second drops it, and that report reaches the console late. Each test
    // starts once the script thread has caught up, with an empty console.
    ConsoleFunctions()
    {
        run ("return 0;");
        test_support::runPostedMessages();
        DeveloperConsole::getInstance().clear();
    }

    /** The console's lines from the first one holding the fragment on. */
    static juce::StringArray linesFrom (const juce::String& fragment)
    {
        // Once the first match is in, the list is no longer empty and every later line is taken
        // too, whether it holds the fragment or not.
        juce::StringArray lines;

        for (auto& line : DeveloperConsole::getInstance().getLines())
            if (lines.size() > 0 || line.text.contains (fragment))
                lines.add (line.text);

        return lines;
    }
};

TEST_F (ConsoleFunctions, HelpListsTheInstalledFunctionsOnceInTableOrderAlsoAfterReloads)
{
    // Reloading installs the functions again; the list must not name them twice for it.
    reload();
    reload();
    run ("help(); return 0;");

    // What the script itself sees installed, in the table's order.
    juce::StringArray expected { "Availlable functions:" };

    // A documented function may not be installed in this set-up, so the script itself is asked
    // which ones exist. The expected list then follows the table without a copy of it here.
    for (auto& info : ScriptFunctionTable::getDocumented())
        if (run ("return typeof " + info.name + ";") == "function")
            expected.add (" " + info.name);

    auto listed = linesFrom ("Availlable functions:");
    // Lines after the list are cut off, so that the comparison covers just the heading and the
    // functions.
    listed.removeRange (expected.size(), listed.size());
    EXPECT_EQ (expected.joinIntoString ("|"), listed.joinIntoString ("|"));
    EXPECT_EQ (" help", listed[1]);
    EXPECT_EQ (1, logLinesWith ("Availlable functions:").size());
}

TEST_F (ConsoleFunctions, HelpDescribesOneFunctionByItsExactName)
{
    struct Case
    {
        const char* call;
        juce::StringArray lines;
    };

    // A known name gives a heading and one line with its signature and description. The search is
    // case-sensitive, so 'Alert' gets the heading alone. Arguments are read as texts, which turns
    // null into "null", and a second one is ignored.
    const Case cases[] = {
        { "help ('alert')", { "alert help :", " alert, void alert(msg)\n   Display an alert box containing a message." } },
        { "help ('clearTimeout')", { "clearTimeout help :", " clearTimeout, \n   Clears a timer set with the setTimeout() method." } },
        { "help ('Alert')", { "Alert help :" } },
        { "help (null)", { "null help :" } },
        { "help ('nope', 'extra')", { "nope help :" } },
    };

    for (auto& c : cases)
    {
        // linesFrom starts at the first heading it finds, which would be that of the case before
        // if the lines stayed.
        DeveloperConsole::getInstance().clear();
        run (juce::String (c.call) + "; return 0;");
        EXPECT_EQ (c.lines.joinIntoString ("|"), linesFrom (" help :").joinIntoString ("|")) << c.call;
    }
}

TEST_F (ConsoleFunctions, LogJoinsItsArgumentsWithBlanksAsJavaScriptTexts)
{
    const std::pair<const char*, juce::String> cases[] = {
        { "log ('text', 1, true)", "text 1 true" },
        { "log (undefined, null, NaN, {a: 1}, [1, 'b'], 2.5)", "undefined null NaN [object Object] 1,b 2.5" },
        { "log ('caf\\u00e9 \\u2713', 'line\\nbreak')", juce::String::fromUTF8 ("café ✓ line\nbreak") },
    };

    for (auto& [call, line] : cases)
    {
        DeveloperConsole::getInstance().clear();
        run (juce::String (call) + "; return 0;");
        // A line break inside an argument does not split the entry: the last case still makes a
        // single console line.
        ASSERT_EQ (1, DeveloperConsole::getInstance().getLines().size()) << call;
        EXPECT_EQ (line, DeveloperConsole::getInstance().getLines()[0].text) << call;
        EXPECT_EQ (DeveloperConsole::info, DeveloperConsole::getInstance().getLines()[0].level);
    }

    DeveloperConsole::getInstance().clear();
    // Without arguments log still writes a line, an empty one, and returns undefined.
    EXPECT_EQ ("undefined", run ("return String (log ());"));
    ASSERT_EQ (1, DeveloperConsole::getInstance().getLines().size());
    EXPECT_EQ ("", DeveloperConsole::getInstance().getLines()[0].text);
}

TEST_F (ConsoleFunctions, HugeLogLinesLeaveTheScriptRunning)
{
    // As in the program, which never shows the console (a shown one lays out every line).
    auto& console = DeveloperConsole::getInstance();
    console.setShowOnLog (false);
    console.showWindow (false);
    allowSlowScripts();

    // The text has 4194304 characters and must arrive uncut, with the script going on to its
    // return.
    EXPECT_EQ ("after", run ("log ('x'.repeat (4 * 1024 * 1024)); return 'after';"));
    ASSERT_EQ (1, console.getLines().size());
    EXPECT_EQ (4 * 1024 * 1024, console.getLines()[0].text.length());
    // The console outlives this test, so the setting is put back for those that follow.
    console.setShowOnLog (true);
}

TEST_F (ConsoleFunctions, DbgDoesNothing)
{
    EXPECT_EQ ("undefined", run ("return String (dbg ('ignored', 1));"));
    EXPECT_TRUE (logLinesWith ("ignored").isEmpty());
}

TEST_F (ConsoleFunctions, LogStackPrintsTheCallingFramesInnermostFirst)
{
    manager().queueScript ("function f () {\n  logStack (1);\n}\nf ();", "stack.js");
    ASSERT_TRUE (logContains ("f(stack.js:2/3)"));
    EXPECT_EQ ((juce::StringArray { "Maquillage Script CallStack:\n 0 f(stack.js:2/3)\n" }), logLinesWith ("CallStack"));
}

TEST_F (ConsoleFunctions, LogStackDepthDefaultsToEightAndIsCappedAtAHundred)
{
    // 120 nested calls, so every depth asked for can be filled.
    const std::pair<const char*, int> cases[] = {
        { "logStack ()", 8 }, { "logStack (0)", 8 }, { "logStack (NaN)", 8 }, { "logStack (3.9)", 3 },
        { "logStack (500)", 100 }, { "logStack (-1)", 100 }, { "logStack ('2')", 2 },
    };

    for (auto& [call, frames] : cases)
    {
        DeveloperConsole::getInstance().clear();
        run (juce::String ("function deep (n) { if (n > 0) return deep (n - 1); ") + call + "; return 0; }\nreturn deep (120);");
        const auto lines = logLinesWith ("CallStack");
        ASSERT_EQ (1, lines.size()) << call;
        // The first line is the heading, hence the minus one: a depth of 3 prints four lines. The
        // trim drops the closing line break, which would otherwise add an empty line to the count.
        EXPECT_EQ (frames, juce::StringArray::fromLines (lines[0].trimEnd()).size() - 1) << call;
    }
}

TEST_F (ConsoleFunctions, AFailedAssertionLogsAnErrorAndShowsAWarningBox)
{
    // These values all count as true in JavaScript, even the empty object, so nothing is logged.
    EXPECT_EQ ("went on", run ("assert ('x'); assert (1); assert ({}); return 'went on';"));
    EXPECT_TRUE (logLinesWith ("Assertion").isEmpty());

    manager().queueScript ("function check () {\n  assert (0);\n}\ncheck ();\ntestDone ('after');", "assert.js");
    // The box opens on the message thread, so the loop must turn until it is there.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, 30000));

    auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (nullptr, box);
    EXPECT_EQ ("Assertion faillure", box->getName());
    EXPECT_EQ (juce::MessageBoxIconType::WarningIcon, box->getAlertType());

    // The script went on while the box is up.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return lastAnswer() == "after"; }, 30000));
    const auto errors = logLinesWith ("Assertion faillure:");
    ASSERT_EQ (1, errors.size());
    EXPECT_TRUE (errors[0].contains (" 0 check(assert.js:2/3)"));

    // Closes the box and lets the messages this posts run, so that no modal window is left for the
    // next test.
    box->exitModalState (0);
    test_support::runPostedMessages();
}

} // namespace ScriptConsoleFunctionsTest
