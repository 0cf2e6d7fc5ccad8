#include "tests/maquillage/layout/FixedRequest.h"
#include "tests/maquillage/scripting/ElementSkinFixture.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace ScriptElementFunctionsTest
{

using element_skin_fixture::ElementSkinFixture;

using fixed_request::FixedRequest;

using ScriptElements = ElementSkinFixture;

TEST_F (ScriptElements, ClassesAreAddedRemovedSwappedAndAskedFor)
{
    run ("addClass ('panel', 'wide extra');");
    EXPECT_EQ ("half|wide|extra", classesOf ("panel").joinIntoString ("|"));
    EXPECT_EQ (300, find ("panel")->getWidth());

    EXPECT_EQ ("true,false,false", run ("[hasClass ('panel', 'wide'), hasClass ('panel', 'missing'),"
                                        " hasClass ('nothing', 'half')].join()"));

    run ("modifyClasses ('panel', 'extra wide', 'chosen', true);");
    EXPECT_EQ ("half|chosen", classesOf ("panel").joinIntoString ("|"));
    EXPECT_EQ (400, find ("panel")->getWidth());

    // A relayout flag given as undefined counts as absent: the animate flag is then not read.
    run ("addClass ('panel', 'wide', undefined, true); removeClass ('panel', 'chosen');");
    EXPECT_EQ ("half|wide", classesOf ("panel").joinIntoString ("|"));
    EXPECT_EQ (300, find ("panel")->getWidth());

    // Without relayout the class is in the list but the bounds wait for the next layout.
    run ("removeClass ('panel', 'wide', false);");
    EXPECT_EQ (300, find ("panel")->getWidth());
    run ("updateLayout();");
    EXPECT_EQ (400, find ("panel")->getWidth());
}

TEST_F (ScriptElements, AnEditedClassRestylesItsElements)
{
    run ("editStyleClass ('row', 'height', '70'); editStyleClass ('nothing', 'height', '70');");
    EXPECT_EQ (juce::Rectangle<int> (0, 140, 800, 70), find ("third")->getBounds());
}

TEST_F (ScriptElements, ChildrenAreAppendedRemovedAndMoved)
{
    run (R"(appendChild ('list', '<block id="a" class="row"/><block id="b" class="row"/>');)");
    EXPECT_EQ (juce::StringArray ({ "first", "second", "third", "a", "b" }), layoutChildIds ("list"));
    EXPECT_EQ (200, find ("b")->getY());

    run ("moveComponent ('b', 'stage');");
    EXPECT_EQ ("b", layoutChildIds ("stage")[layoutChildIds ("stage").size() - 1]) << "two arguments append";
    run ("moveComponent ('b', 'list', '', 'second');");
    EXPECT_EQ (juce::StringArray ({ "first", "b", "second", "third", "a" }), layoutChildIds ("list"));
    run ("moveComponent ('b', 'list', 'third');");
    EXPECT_EQ (juce::StringArray ({ "first", "second", "third", "b", "a" }), layoutChildIds ("list"));

    run ("removeChild ('a', 0); removeChild ('b', 250); removeChild ('a', 0);");
    EXPECT_EQ (nullptr, find ("a"));
    EXPECT_EQ (nullptr, find ("b"));

    run ("removeAllChildren ('list', 0);");
    EXPECT_TRUE (layoutChildIds ("list").isEmpty());
    EXPECT_EQ (nullptr, find ("first"));
}

TEST_F (ScriptElements, VisibilityActivityAndTemplateArgumentsGoByIdLists)
{
    run ("setComponentsVisibility (['first', 'missing', 'third'], false);");
    EXPECT_FALSE (find ("first")->isVisible());
    EXPECT_TRUE (find ("second")->isVisible());
    EXPECT_FALSE (find ("third")->isVisible());
    EXPECT_EQ (0, find ("second")->getY()) << "hidden rows leave the layout";

    run ("setComponentsVisibility ('first', 1);");
    EXPECT_TRUE (find ("first")->isVisible());

    run ("setComponentsActive (['panel', '42', 'nothing'], true);");
    EXPECT_TRUE (widget ("panel")->value.isLogic() && widget ("panel")->value.getLogic());
    EXPECT_TRUE (widget ("42")->value.getLogic());
    run ("setComponentsActive ('panel', '');");
    EXPECT_FALSE (widget ("panel")->value.getLogic());

    run (R"(appendChild ('list', '<block id="holder" class="row"><block id="cell" class="{{size}}"/></block>');)");
    ASSERT_NE (nullptr, find ("cell"));
    run ("setTemplateArgument (['holder', 'missing'], 'size', 'wide');");
    EXPECT_EQ ("wide", classesOf ("cell").joinIntoString ("|"));
}

TEST_F (ScriptElements, ATextTemplateFollowsItsArgumentsAcrossChangesOfClass)
{
    // A list row that shows a line set by its script, hidden and shown again between lines as a
    // pane's rows are: a style applied again must keep the row's placeholder, not the line it showed.
    run (R"(appendChild ('list', '<block id="line" class="row">{{take}}</block>');)");
    ASSERT_NE (nullptr, find ("line"));
    const auto textOf = [] { return ComponentAdditionalBehaviour::of (find ("line")->getHostedComponent())->getText(); };

    run ("setTemplateArgument ('line', 'take', 'first');");
    EXPECT_EQ ("first", textOf());
    run ("addClass ('line', 'wide'); removeClass ('line', 'wide');");
    EXPECT_EQ ("first", textOf());
    run ("setTemplateArgument ('line', 'take', 'second');");
    EXPECT_EQ ("second", textOf()) << "the row kept the line it showed when its style changed";
}

TEST_F (ScriptElements, SwitchesShowTheNamedCase)
{
    EXPECT_EQ ("a", layout().getSwitchCase ("view"));
    run ("switchCase ('view', 'b');");
    EXPECT_EQ ("b", layout().getSwitchCase ("view"));
    EXPECT_TRUE (find ("caseB")->isVisible());
    EXPECT_FALSE (find ("caseA")->isVisible());

    run ("switchCase ('view', 'missing'); switchCase ();");
    EXPECT_EQ ("b", layout().getSwitchCase ("view"));
}

TEST_F (ScriptElements, LayoutsCanBeAskedForAndHeldBack)
{
    find ("first")->describedStyle.height = "90";
    run ("preventLayoutUpdate (true); updateLayout (false, 'list'); updateWholeLayout();");
    EXPECT_EQ (50, find ("first")->getHeight()) << "held back";

    run ("preventLayoutUpdate (false); updateLayout (false, 'list');");
    EXPECT_EQ (90, find ("first")->getHeight());

    find ("second")->describedStyle.height = "30";
    run ("updateWholeLayout();");
    EXPECT_EQ (30, find ("second")->getHeight());

    // Held still, components keep their bounds through a layout.
    find ("second")->describedStyle.height = "40";
    run ("preventComponentMotion (true); updateWholeLayout();");
    EXPECT_EQ (30, find ("second")->getHeight());
    run ("preventComponentMotion (false); updateLayout (false, undefined);");
    EXPECT_EQ (40, find ("second")->getHeight());
}

TEST_F (ScriptElements, ScrollingMovesTheViewport)
{
    run ("scrollComponentTo ('scroller', 30, 40);");
    ASSERT_NE (nullptr, find ("scroller")->getViewport());
    EXPECT_EQ (30, find ("scroller")->getScrollX());
    EXPECT_EQ (40, find ("scroller")->getScrollY());

    run ("scrollComponentTo ('scroller', 0, 10, 200, 'linear');");
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return find ("scroller")->getScrollY() == 10; }, 30000));
    EXPECT_EQ (0, find ("scroller")->getScrollX());
}

TEST_F (ScriptElements, MethodsAreInvokedInOrderAndTheWaitingFormAnswers)
{
    run ("invokeMethod ('panel', 'open', 1); invokeMethod ('panel', 'close'); invokeMethod ('nothing', 'open');");
    EXPECT_EQ (juce::StringArray ({ "open:1", "close:" }), widget ("panel")->commands);

    // The message thread waits for this script, so the waiting form cannot wait: it fails, and the
    // method runs later all the same.
    EXPECT_EQ ("false", evaluate ("invokeMethodSync ('panel', 'late', 'x')"));
    test_support::runPostedMessages();
    EXPECT_EQ ("late:x", widget ("panel")->commands[2]);
}

TEST_F (ScriptElements, AWaitingInvocationThatTimesOutIsAFailure)
{
    std::atomic<int> answers { 0 };
    juce::StringArray results;
    std::mutex resultLock;
    manager().addScriptFunction ("report", [&] (const juce::Array<juce::var>& arguments) {
        std::lock_guard<std::mutex> guard (resultLock);
        results.add (arguments[0].toString());
        ++answers;
        return juce::var();
    });
    // The widget held the message thread for longer than the script may wait: it may go now.
    addFunctionAndReload ("release", [] (const juce::Array<juce::var>&) {
        element_skin_fixture::ScriptedWidget::release().signal();
        return juce::var();
    });

    manager().queueScript ("report (String (invokeMethodSync ('panel', 'open', 'now')));\n"
                           "report (String (invokeMethodSync ('panel', 'wait')));\n"
                           "release();\n"
                           "report (String (invokeMethodSync ('nothing', 'open')));", "waiting.js");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return answers.load() == 3; }, 60000));
    test_support::runPostedMessages();

    std::lock_guard<std::mutex> guard (resultLock);
    EXPECT_EQ ("true|false|false", results.joinIntoString ("|"));
    EXPECT_EQ ("open:now|wait:", widget ("panel")->commands.joinIntoString ("|"));
}

/** A click's handler as scripts run it: "asking()" tells the test it is about to ask the message
    thread (and waits there for the time given, so that the test can begin its own wait), and
    "report (text)" hands back the answer it got. The functions reach the scripts of the next skin
    load. */
class ClickHandlerScripts
{
public:
    explicit ClickHandlerScripts (int askingDelayMs)
    {
        manager().addScriptFunction ("asking", [this, askingDelayMs] (const juce::Array<juce::var>&) {
            asking.signal();
            juce::Thread::sleep (askingDelayMs);
            return juce::var();
        });
        manager().addScriptFunction ("report", [this] (const juce::Array<juce::var>& arguments) {
            std::lock_guard<std::mutex> guard (answerLock);
            answer = arguments[0].toString();
            ++answers;
            return juce::var();
        });
    }

    bool waitUntilAsking() { return asking.wait (30000); }

    /** The handler's answer once it reported, or "(none)" when it never did. */
    juce::String waitForAnswer()
    {
        if (! test_support::runMessageLoopUntil ([this] { return answers.load() > 0; }, 30000))
            return "(none)";
        std::lock_guard<std::mutex> guard (answerLock);
        return answer;
    }

private:
    static GuiActionManager& manager() { return GuiActionManager::getInstance(); }

    juce::WaitableEvent asking;
    std::atomic<int> answers { 0 };
    std::mutex answerLock;
    juce::String answer;
};

// A click's handler asks the layout a question while the message thread is held up (a loaded
// machine, a slow paint) for longer than a script may run: the wait is not the script's own time,
// so the handler goes on to the end; a loop of its own is still stopped.
TEST_F (ScriptElements, AWaitForABusyMessageThreadIsNotCountedAgainstTheTimeLimit)
{
    ClickHandlerScripts handler (0);
    reload();
    manager().setScriptTimeLimit (300);

    manager().queueScript ("addClass ('panel', 'held'); asking(); report (String (hasClass ('panel', 'held')));", "held.js");
    ASSERT_TRUE (handler.waitUntilAsking());
    juce::Thread::sleep (1500);
    EXPECT_EQ ("true", handler.waitForAnswer()) << "the handler was stopped halfway";
    EXPECT_TRUE (logLacks ("held.js ran longer than"));

    manager().queueScript ("hasClass ('panel', 'held'); while (true) {}", "loop.js");
    EXPECT_TRUE (logContains ("Script terminated: loop.js ran longer than 300 ms"));
}

// A click's handler asks whether a pane is hidden while the layout runs an element's script and
// waits for it (the script queued behind the handler): the handler gets the true answer rather
// than a refusal that would make it toggle the pane the wrong way, and the layout's script runs.
TEST_F (ScriptElements, AQuestionAskedWhileTheMessageThreadWaitsForAScriptIsAnswered)
{
    // Long enough for the message thread to begin its wait before the handler asks.
    ClickHandlerScripts handler (300);
    reload();
    run ("addClass ('panel', 'hidden');");

    manager().queueScript ("asking(); report (String (hasClass ('panel', 'hidden')));", "click.js");
    ASSERT_TRUE (handler.waitUntilAsking());
    juce::String loaded;
    EXPECT_EQ (0, manager().runScript ("'loaded'", loaded, "onLoad", 0, true));
    EXPECT_EQ ("loaded", loaded);
    EXPECT_EQ ("true", handler.waitForAnswer());
}

TEST_F (ScriptElements, QueriesAnswerFromTheMessageThread)
{
    FixedRequest yes ("canPlay", true);
    layout().registerRequest (&yes);

    EXPECT_EQ ("true,false,false", run ("[getAnswerFromRequest ('canPlay', 'clip \\u00e9'), getAnswerFromRequest ('missing', 'x'),"
                                        " getAnswerFromRequest()].join()"));
    EXPECT_EQ (juce::String::fromUTF8 ("clip \xc3\xa9"), yes.lastArgument);

    // No mouse is over anything in a test.
    EXPECT_EQ ("false,false,false", run ("[isMouseOver ('panel'), isMouseOver ('nothing'), isMouseOver()].join()"));
    layout().unregisterRequest ("canPlay");
}

TEST_F (ScriptElements, HostileCallsDoNotThrowAndLeaveTheSkinWorking)
{
    const juce::StringArray names { "addClass", "removeClass", "modifyClasses", "hasClass", "editStyleClass",
                                   "appendChild", "removeChild", "removeAllChildren", "moveComponent",
                                   "scrollComponentTo", "switchCase", "updateLayout", "updateWholeLayout",
                                   "preventComponentMotion", "setComponentsVisibility", "setComponentsActive",
                                   "setTemplateArgument", "invokeMethod", "isMouseOver", "getAnswerFromRequest" };
    const juce::StringArray argumentLists { "", "NaN, NaN, NaN, NaN, NaN", "huge, huge, huge, huge", "{}, [[1]], null, -1e300",
                                           "'\\u00e9\\u0000\\ud800', '<block', '</block><block id=\"x\">'" };

    // Huge texts take long under a sanitizer: the scripts must not be stopped for it.
    manager().setScriptTimeLimit (60000);
    evaluate ("var huge = 'x'.repeat (256 * 1024);");

    EXPECT_EQ ("", script_results::callsThatThrew (names, argumentLists, [this] (const juce::String& s) { return run (s); }));

    EXPECT_NE (nullptr, find ("panel"));
    run ("preventComponentMotion (false); addClass ('panel', 'wide');");
    EXPECT_EQ (300, find ("panel")->getWidth());
}

TEST_F (ScriptElements, WithoutALayoutManagerTheFunctionsDoNothing)
{
    manager().setLayoutManager (nullptr, nullptr);
    EXPECT_EQ ("false,false,false,", run ("[hasClass ('panel', 'half'), isMouseOver ('panel'),"
                                                   " invokeMethodSync ('panel', 'x'), addClass ('panel', 'wide')].join()"));
    EXPECT_EQ ("half", classesOf ("panel").joinIntoString ("|"));
}

} // namespace ScriptElementFunctionsTest
