/*
 * Checks the functions with which scripts change and read the program's controls, here those of a
 * test deck. Dispatches travel from the script to the deck, which notes each one as a short text
 * such as "count=2", and the tests compare these notes. Readings go the other way and are served
 * by the message thread, so they run through ScriptResults, which leaves that thread free, and not
 * through evaluate, which blocks it. A second fixture dispatches before an alias translator is
 * set, to check that the calls wait for it.
 */
#include "tests/maquillage/scripting/ControlFixture.h"
#include "tests/maquillage/scripting/ScriptResults.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace ScriptControlFunctionsTest
{

using deck_controls::ControlFixture;

class ScriptControls : public ControlFixture
{
protected:
    // The result function is installed before the reload, and the script's own variables are
    // defined after it, in the engine that the tests go on to use.
    ScriptControls()
    {
        results.install (manager());
        reload();
        evaluate ("var seen = [];\nfunction onState (alias, value) { seen.push (alias + '=' + value); }");
        connect (0);
    }

    /** Runs the script as skins run; readings need the message thread to answer. */
    juce::String run (const juce::String& script) { return results.run (manager(), script); }

    /** What the deck received from the script, up to a dispatch that marks the end. */
    juce::String receivedAfter (const juce::String& script)
    {
        // Dispatches arrive in call order, so once the marker "title=end" is there, those of the
        // script have arrived too. The marker is then taken out, and an empty answer means that
        // nothing else came. It does leave the deck's title at "end".
        deck.received.clear();
        evaluate (script + ";\ndispatchStringControl ('deck.title', 'end');");
        test_support::runMessageLoopUntil ([this] { return deck.received.contains ("title=end"); }, 30000);
        deck.received.removeString ("title=end");
        return deck.received.joinIntoString ("|");
    }

    script_results::ScriptResults results;
};

TEST_F (ScriptControls, DispatchesCoerceTheirValuesAsJavaScriptDoes)
{
    struct Case
    {
        const char* script;
        const char* received;
    };

    // Integers are cut towards zero and wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1.
    // 'false' is a text that is not empty and so counts as true, while a missing value is
    // undefined: false for a logic control, "undefined" for a string. A normal control is held to
    // its range, so 7 becomes 1.
    const script_results::Case cases[] = {
        { "dispatchIntegerControl ('deck.count', 2.9)", "count=2" },
        { "dispatchIntegerControl ('deck.count', -2.9)", "count=-2" },
        { "dispatchIntegerControl ('deck.count', '7')", "count=7" },
        { "dispatchIntegerControl ('deck.count', NaN)", "count=0" },
        { "dispatchIntegerControl ('deck.count', 4294967297)", "count=1" },
        { "dispatchLogicControl ('deck.play', 'false')", "play=true" },
        { "dispatchLogicControl ('deck.play')", "play=false" },
        { "dispatchLogicControl ('deck.play', 0)", "play=false" },
        { "dispatchNormalControl ('deck.volume', 0.25)", "volume=0.25" },
        { "dispatchNormalControl ('deck.volume', 7)", "volume=1" },
        { "dispatchRealControl ('deck.tempo', '121.5')", "tempo=121.5" },
        { "dispatchTriggerControl ('deck.reset')", "reset" },
        { "dispatchAppControl ('deck.reset')", "reset" },
        { "dispatchStringControl ('deck.title', 12)", "title=12" },
        { "dispatchStringControl ('deck.title')", "title=undefined" },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.result, receivedAfter (c.script)) << c.script;
}

TEST_F (ScriptControls, NumbersThatAreNotFiniteReachNoControl)
{
    // The last call has no value, which reads as undefined and so as NaN; it is dropped like the
    // others.
    EXPECT_EQ ("", receivedAfter ("dispatchNormalControl ('deck.volume', NaN);\n"
                                  "dispatchRealControl ('deck.tempo', Infinity);\n"
                                  "dispatchRealControl ('deck.tempo', -Infinity);\n"
                                  "dispatchNormalControl ('deck.volume');"));
}

TEST_F (ScriptControls, ToggleFlipsTheCurrentValue)
{
    // The second call gives the opposite of the first, so the toggle starts from the deck's
    // present value and not from a fixed one.
    EXPECT_EQ ("play=true", receivedAfter ("toggleLogicControl ('deck.play')"));
    EXPECT_EQ ("play=false", receivedAfter ("toggleLogicControl ('deck.play')"));
}

TEST_F (ScriptControls, ReadingsAnswerTheCurrentValueByKind)
{
    const auto title = juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x9c\x93\nsecond line \xf0\x9f\x8e\xb5");
    // Called for its waiting: on return the deck holds these values, and the readings below can
    // count on them.
    receivedAfter ("dispatchIntegerControl ('deck.count', 42); dispatchLogicControl ('deck.play', true);"
                   "dispatchNormalControl ('deck.volume', 0.5);");
    // Has to come after receivedAfter, whose marker has just set the title to "end".
    manager().dispatchStringControl ("deck.title", title);

    // A reading of another kind than the control's own converts where it can, so a logic control
    // that is on reads as the integer 1; the string reading of an integer control is empty.
    const script_results::Case cases[] = {
        { "typeof getIntegerControlState ('deck.count') + getIntegerControlState ('deck.count')", "number42" },
        { "getLogicControlState ('deck.play') === true", "true" },
        { "getNormalControlState ('deck.volume')", "0.5" },
        { "getStringControlState ('deck.count') === ''", "true" },
        { "getIntegerControlState ('deck.play')", "1" },
        // Texts that name no control answer the empty result.
        { "getLogicControlState ('no such control') === false", "true" },
        { "getIntegerControlState () + getNormalControlState (NaN)", "0" },
        { "getStringControlState ({}) === ''", "true" },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.result, run (c.script)) << c.script;

    EXPECT_EQ (title, run ("getStringControlState ('deck.title')"));
    // JUCE counts the emoji as one character and JavaScript counts it as two, hence the one added
    // to the length.
    EXPECT_EQ ("true", run ("getStringControlState ('deck.title').length === " + juce::String (title.length())
                            + " + 1")) << "the emoji is two UTF-16 units";

    // The message thread cannot answer while it waits for the script: the reading fails at once.
    EXPECT_EQ ("0", evaluate ("getIntegerControlState ('deck.count')"));
}

TEST_F (ScriptControls, AStringDispatchedByAScriptArrivesWholeAndComesBack)
{
    const auto title = juce::String::fromUTF8 ("\xc3\x89t\xc3\xa9 \xe2\x80\x94 \"quoted\"\n\\ backslash");
    // escapeScriptString supplies the whole literal with its quotes, so none are added here. The
    // variable is global and is used again by the last check.
    EXPECT_EQ ("title=" + title, receivedAfter ("var title = " + GuiActionManager::escapeScriptString (title)
                                                + ";\ndispatchStringControl ('deck.title', title);"));
    // The marker in receivedAfter has replaced the title, so it is set again before the script
    // reads it back.
    manager().dispatchStringControl ("deck.title", title);
    EXPECT_EQ ("true", run ("getStringControlState ('deck.title') === title"));
}

TEST_F (ScriptControls, BroadcastStateCallsEveryCommandHandlerAgain)
{
    manager().registerCommandHandler ("deck.count", "onState");
    manager().registerCommandHandler ("deck.title", "onState");
    // Each handler first hears the state as it registers, then the changes: all four come before
    // the broadcast, or a late one would be taken for it.
    waitForSeen (2);
    deck.setCount (3);
    deck.setTitle ("t");
    waitForSeen (4);
    // The list is emptied in the same script as the broadcast, so what waitForSeen finds next
    // comes from the broadcast: one call for each of the two handlers.
    evaluate ("seen = [];\nbroadcastState();");

    const auto seen = waitForSeen (2);
    EXPECT_TRUE (seen.contains ("deck.count=3")) << seen;
    EXPECT_TRUE (seen.contains ("deck.title=t")) << seen;
}

TEST_F (ScriptControls, HostileCallsDoNotThrowAndLeaveTheControlsWorking)
{
    const juce::StringArray names { "dispatchStringControl", "dispatchNormalControl", "dispatchIntegerControl",
                                   "dispatchRealControl", "dispatchLogicControl", "toggleLogicControl",
                                   "dispatchTriggerControl", "dispatchAppControl", "broadcastState",
                                   "getStringControlState", "getNormalControlState", "getIntegerControlState",
                                   "getLogicControlState" };
    // The lists cover missing, superfluous and nested arguments, values that are not numbers, and
    // a text with a null character and half a surrogate pair. huge names the script variable
    // defined below, a text of 262144 characters.
    const juce::StringArray argumentLists { "", "NaN, NaN", "huge, huge", "{}, [1, [2]]", "null, undefined, 1, 2, 3",
                                           "'\\u00e9\\u0000\\ud800', -0" };

    // Huge texts take long under a sanitizer: the scripts must not be stopped for it.
    manager().setScriptTimeLimit (60000);
    evaluate ("var huge = 'x'.repeat (256 * 1024);");

    // callsThatThrew names the calls that raised an error, so an empty text means that none did.
    EXPECT_EQ ("", script_results::callsThatThrew (names, argumentLists, [this] (const juce::String& s) { return run (s); }));

    // Having survived is not enough: an ordinary dispatch must still reach the deck afterwards.
    EXPECT_EQ ("count=5", receivedAfter ("dispatchIntegerControl ('deck.count', 5)"));
}

/** Dispatches made by a script before the alias translator exists. */
class EarlyScriptControls : public ControlFixture
{
};

TEST_F (EarlyScriptControls, DispatchesBeforeTheTranslatorArriveInCallOrder)
{
    evaluate ("dispatchIntegerControl ('deck.count', 1);\ndispatchStringControl ('deck.title', 'a');\n"
              "toggleLogicControl ('deck.play');\n"
              "dispatchLogicControl ('deck.play', true);\ndispatchIntegerControl ('deck.count', 2);");
    // Without a translator the dispatches are held back, so the deck has heard nothing yet.
    EXPECT_TRUE (deck.received.isEmpty());

    manager().setAliasTranslator (&aliases);
    // Five calls were made and four are awaited, as the toggle does not arrive. The comparison of
    // the whole list then also checks their order.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return deck.received.size() >= 4; }, 20000));
    // A toggle needs a current value to flip: without a translator it is dropped.
    EXPECT_EQ (juce::StringArray ({ "count=1", "title=a", "play=true", "count=2" }), deck.received);
}

} // namespace ScriptControlFunctionsTest
