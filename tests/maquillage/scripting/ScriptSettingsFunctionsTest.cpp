/*
 * Tests the settings, timer and handler functions that scripts are given. Script settings go
 * through a store that is itself kept in one program setting, and program settings are reached by
 * key if they are on the store's list. Scripts answer through run, while define leaves variables
 * and functions in the context for later scripts and callbacks. Changes, timeouts and key presses
 * arrive later through the queue, so those tests run the message loop until a script sees the
 * expected state. To show that something did not happen, they wait for a marker that is due later.
 */
#include "maquillage/scripting/InternalSettings.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "services/settings/SettingsManager.h"
#include "tests/maquillage/scripting/ScriptApiFixture.h"
#include "tests/support/HiddenSettingsProvider.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace ScriptSettingsFunctionsTest
{

using settings::PropertyValue;

/** A settings manager with k0 (flag), k1 (number), k2 (text) open to skins, k3 holding the skin
    store itself and k4 a credential, both closed. */
class SettingsFunctions : public script_api_fixture::ScriptApiFixture
{
protected:
    // The store can be attached only once the provider's settings are in the manager, since it
    // lives in setting 3. The list of allowed keys leaves out k3 and k4, which are refused to
    // scripts from then on.
    SettingsFunctions()
    {
        settingsManager.addProvider (provider);
        store.attach (&settingsManager, 3);
        store.setAllowedProgramKeys ({ "k0", "k1", "k2" });
        manager().setInternalSettings (&store);
    }

    ~SettingsFunctions() override
    {
        // The action manager holds a pointer to the store, a member of this class. A destructor
        // body runs before the members go, so the manager is deleted while the store still exists.
        GuiActionManager::deleteInstance();
    }

    // The position is the index used with copyValue and setValue: k0 is 0, k4 is 4. Declared
    // first, the provider is destroyed last, after the settings manager and the store that use it.
    test_support::HiddenSettingsProvider provider { { PropertyValue (false), PropertyValue (0.5), PropertyValue (juce::String ("text")),
                                                      PropertyValue (juce::String()), PropertyValue (juce::String ("secret")) } };
    settings::SettingsManager settingsManager;
    InternalSettings store;

    /** What loading the skin does to the scripts: a fresh context, whose values are the skin's. */
    void loadSkin (SkinSource& skin)
    {
        // The skin passed here decides whose values the scripts read and write. The script after
        // it makes the new context.
        manager().layoutWillLoad (nullptr, &skin);
        manager().executeSkinScript ("var skinLoaded = true;", "skin.js");
    }
};

TEST_F (SettingsFunctions, SkinSettingsKeepTheirValuesAsTextsByScriptType)
{
    // Flags are kept as "1" and "0" and numbers as text, but a default comes back as given, so
    // 'true' stays "true". An empty text, undefined, null, objects and arrays store nothing: 't'
    // keeps its former value, and 'u' still answers the default after four attempts. An empty key
    // is ignored too.
    const std::pair<const char*, juce::String> cases[] = {
        { "return getSettingValue ('videoPaneVisibility', 'true');", "true" },
        { "return getSettingValue ('never stored');", "" },
        { "return getSettingValue ();", "" },
        { "setSettingValue ('flag', true); return getSettingValue ('flag');", "1" },
        { "setSettingValue ('off', false); return getSettingValue ('off', 'x');", "0" },
        { "setSettingValue ('number', 2.5); return getSettingValue ('number');", "2.5" },
        { "setSettingValue ('t', 'kept'); setSettingValue ('t', ''); return getSettingValue ('t');", "kept" },
        { "setSettingValue ('u', undefined); setSettingValue ('u', null); setSettingValue ('u', {a: 1}); setSettingValue ('u', [1]);"
          "return getSettingValue ('u', 'none');", "none" },
        { "setSettingValue ('', 'x'); setSettingValue (); return getSettingValue ('', 'empty key');", "empty key" },
        { "setSettingValue ('caf\\u00e9', 'line\\n\\u2713'); return getSettingValue ('caf\\u00e9');", juce::String::fromUTF8 ("line\n✓") },
        // A skin's own key of that name: the user's skin list stays out of its reach.
        { "setSettingValue ('userSkins', 'its own'); return getSettingValue ('userSkins', 'untouched');", "its own" },
    };

    for (auto& [script, expected] : cases)
        EXPECT_EQ (expected, run (script)) << script;

    // Without a skin the identifier is empty, yet the value still lies under the key that
    // scriptKey forms and not under the bare name.
    EXPECT_EQ ("kept", store.getValue (InternalSettings::scriptKey ({}, "t")));
    // The script wrote to a key called userSkins in the table above; the program's own entry of
    // that name must still be empty.
    EXPECT_EQ ("", store.getValue (InternalSettings::userSkinsKey));
}

TEST_F (SettingsFunctions, EachSkinReachesOnlyItsOwnValuesAndThoseOfOlderRuns)
{
    // What an older run stored: a script value under its bare key, next to another skin's
    // parameters, an element's state and the user's skin folders.
    store.setValue ("legacy", "from an older run");
    // Entries that belong to the program sit under bare keys, just like the old script value, so
    // the store has to tell them apart when a script asks for one.
    store.setValue ("home-user-skins-other_0", "<parameters><p name=\"x\"/></parameters>");
    store.setValue ("panel", "<state open=\"1\"/>");
    store.addUserSkin ("/home/user/skins/private");
    store.save ({});

    SkinSourceFile skinA ("/tmp/skins/a", -1), skinB ("/tmp/skins/b", -1);
    loadSkin (skinA);

    // The old script value is found, while the other three bare keys answer the default. Writes to
    // such names succeed but land in the skin's own keys, which is why the store is compared again
    // afterwards.
    const std::pair<const char*, const char*> cases[] = {
        { "return getSettingValue ('legacy', 'none');", "from an older run" },
        { "return getSettingValue ('userSkins', 'none');", "none" },
        { "return getSettingValue ('home-user-skins-other_0', 'none');", "none" },
        { "return getSettingValue ('panel', 'none');", "none" },
        { "setSettingValue ('home-user-skins-other_0', 'hostile'); setSettingValue ('panel', 'hostile');"
          "setSettingValue ('shared', 'A'); return getSettingValue ('shared');", "A" },
    };

    for (auto& [script, expected] : cases)
        EXPECT_EQ (juce::String (expected), run (script)) << script;

    EXPECT_EQ ("<parameters><p name=\"x\"/></parameters>", store.getValue ("home-user-skins-other_0"));
    EXPECT_EQ ("<state open=\"1\"/>", store.getValue ("panel"));

    loadSkin (skinB);
    // The full key of the other skin's value, used as a plain name, must not lead to it either: it
    // is taken as one more name of skin B, hence the second "none".
    const auto keyOfA = InternalSettings::scriptKey (skinA.getSkinIdentifier(), "shared");
    EXPECT_EQ ("none|none", run ("return getSettingValue ('shared', 'none') + '|' + getSettingValue ('" + keyOfA + "', 'none');"));
    run ("setSettingValue ('shared', 'B');");

    // Both skins have now written 'shared'. Going back to the first must bring its "A", untouched
    // by the "B" stored in between.
    loadSkin (skinA);
    EXPECT_EQ ("A", run ("return getSettingValue ('shared');"));

    // Stored and read back as before: one value per key.
    store.save ({});
    // A second store attached to the same setting sees what was saved, not what the first holds in
    // memory. The old value is readable for skin B as well, since it belongs to no skin.
    InternalSettings reread;
    reread.attach (&settingsManager, 3);
    EXPECT_EQ ("B", reread.getScriptValue (skinB.getSkinIdentifier(), "shared", {}));
    EXPECT_EQ ("from an older run", reread.getScriptValue (skinB.getSkinIdentifier(), "legacy", {}));
}

TEST_F (SettingsFunctions, ProgramSettingsOpenToSkinsAreReadAndWrittenAtOnceByType)
{
    EXPECT_EQ ("0|0.5|text", run ("return [getProgramSettingValue ('k0'), getProgramSettingValue ('k1'), getProgramSettingValue ('k2')].join ('|');"));
    // The script reads in the same run in which it writes, so the new values must be there at
    // once. The flag reads as "1", as script settings do.
    EXPECT_EQ (juce::String::fromUTF8 ("1|0.75|é\n"),
               run ("setProgramSettingValue ('k0', true); setProgramSettingValue ('k1', 0.75); setProgramSettingValue ('k2', '\\u00e9\\n');"
                    "return [getProgramSettingValue ('k0'), getProgramSettingValue ('k1'), getProgramSettingValue ('k2')].join ('|');"));

    // Checks the type on the C++ side: the settings hold a flag and a number, not the texts the
    // script sees.
    EXPECT_TRUE (settingsManager.copyValue (0).getBool());
    EXPECT_EQ (0.75, settingsManager.copyValue (1).getDouble());

    // Values without a usable type are dropped, as are calls with an empty key or no arguments, so
    // the number stays at 0.75.
    run ("setProgramSettingValue ('k1', undefined); setProgramSettingValue ('k1', {}); setProgramSettingValue ('', 3); setProgramSettingValue ();");
    EXPECT_EQ (0.75, settingsManager.copyValue (1).getDouble());
}

TEST_F (SettingsFunctions, ProgramSettingsNotOpenToSkinsAreRefusedWithAConsoleLine)
{
    // Refused reads give undefined, which join turns into empty text, so just the separator is
    // left. Keys are compared with their case: K0 is refused although k0 is open.
    EXPECT_EQ ("|", run ("setProgramSettingValue ('k4', 'stolen'); setProgramSettingValue ('K0', true);"
                         "return [getProgramSettingValue ('k4'), getProgramSettingValue ('k3')].join ('|');"));
    EXPECT_EQ ("secret", settingsManager.copyValue (4).getString());
    EXPECT_FALSE (settingsManager.copyValue (0).getBool());
    // There is one line per refused call: k4 was written and read, which makes two, while k3 was
    // only read and K0 only written.
    EXPECT_EQ (2, logLinesWith ("Program setting refused, it is not open to skins: k4").size());
    EXPECT_EQ (1, logLinesWith ("Program setting refused, it is not open to skins: k3").size());
    EXPECT_EQ (1, logLinesWith ("Program setting refused, it is not open to skins: K0").size());
}

TEST_F (SettingsFunctions, WithoutAStoreSettingsAnswerTheirDefaults)
{
    // Without the store there is no list of open keys, so program settings are out of reach as
    // well, though the settings manager still holds them. A default is answered where the script
    // gives one; the other two reads join as empty text.
    manager().setInternalSettings (nullptr);
    EXPECT_EQ ("fallback||", run ("setSettingValue ('a', 'b'); setProgramSettingValue ('k0', true);"
                                  "return [getSettingValue ('a', 'fallback'), getSettingValue ('a'), getProgramSettingValue ('k0')].join ('|');"));
    EXPECT_FALSE (settingsManager.copyValue (0).getBool());
}

TEST_F (SettingsFunctions, SettingHandlersRegisteredByScriptsHearChanges)
{
    // Handlers listen to the settings manager, which the action manager has to be given separately
    // from the store.
    manager().setSettingsManager (&settingsManager);
    define ("var heard = [];\nfunction onSetting (key, value) { heard.push (key + '=' + value); }");
    EXPECT_EQ ("true,true", run ("return [registerSettingHandler ('k1', 'onSetting'), registerSettingHandler ('k2', 'onSetting')].join ();"));
    // Each handler hears its setting's value as it registers, then each change.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return run ("return heard.join ('|');") == "k1=0.5|k2=text"; }, 60000))
        << run ("return heard.join ('|');");
    // Forgets the values heard on registering, so the next wait matches the change alone.
    run ("heard = [];");

    settingsManager.setValue (1, PropertyValue (0.25));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return run ("return heard.join ('|');") == "k1=0.25"; }, 20000));

    EXPECT_EQ ("true", run ("heard = []; return unregisterSettingHandler ('k1', 'onSetting');"));
    // k1 is changed first on purpose. If its handler were still registered, the line heard could
    // be k1=0.125 instead of the one for k2.
    settingsManager.setValue (1, PropertyValue (0.125));
    settingsManager.setValue (2, PropertyValue (juce::String ("changed")));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return run ("return heard.length;") == "1"; }, 20000));
    EXPECT_EQ ("k2=changed", run ("return heard.join ('|');"));
    // The action manager lets go of the settings manager while both still exist.
    manager().setSettingsManager (nullptr);
}

using TimerFunctions = script_api_fixture::ScriptApiFixture;

TEST_F (TimerFunctions, EveryTimeoutHasItsOwnIdAlsoWithoutDelay)
{
    // Covers a text, a function, no delay at all, NaN and a negative delay. An id shared by two of
    // them would make clearTimeout hit the wrong one.
    const auto ids = juce::StringArray::fromTokens (run ("return [setTimeout ('1', 0), setTimeout (function () {}, 0), setTimeout ('2'),"
                                                         "setTimeout ('3', 0), setTimeout ('4', NaN), setTimeout ('5', -3)].join (' ');"), false);
    ASSERT_EQ (6, ids.size());

    for (int i = 0; i < ids.size(); ++i)
    {
        EXPECT_TRUE (ids[i].containsOnly ("0123456789")) << ids[i];
        // indexOf finds the first place of an id, so a repeated one gives a smaller index: with 7,
        // 8, 7 the third id would be found at 0, not 2.
        EXPECT_EQ (i, ids.indexOf (ids[i])) << "id given twice: " << ids[i];
    }
}

TEST_F (TimerFunctions, FunctionsRunWithTheirClosureAndTextsAsScripts)
{
    // The function must keep its local variable after the outer call has returned, while the text
    // runs as a script of its own and finds hits because it is global. A timeout function is given
    // no argument, so x is undefined.
    define ("var hits = [];\n"
         "(function () { var local = 'closure'; setTimeout (function () { hits.push (local); }, 0); }) ();\n"
         "setTimeout (\"hits.push ('text')\", 20);\n"
         "setTimeout (function (x) { hits.push ('argument ' + x); });\n"
         "hits.push ('first');");

    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return run ("return hits.length;") == "4"; }, 20000));
    auto hits = juce::StringArray::fromTokens (run ("return hits.join ('|');"), "|", {});
    // The defining script finishes before a timeout can run, so 'first' is certain to lead. The
    // order of the others isn't checked, hence the sort before the comparison.
    EXPECT_EQ ("first", hits[0]);
    hits.sort (false);
    EXPECT_EQ ("argument undefined|closure|first|text", hits.joinIntoString ("|"));
}

// Clearing with no id, a text, a negative or huge number or an id not given out must do nothing,
// above all not cancel the timeout that is kept.
TEST_F (TimerFunctions, ClearTimeoutKeepsTheScriptFromRunning)
{
    // The cleared timeouts are due before the kept one: once it has run, they would have.
    define ("var hits = [];\n"
         "clearTimeout (setTimeout (function () { hits.push ('cleared function'); }, 0));\n"
         "clearTimeout (setTimeout (\"hits.push ('cleared text')\", 10));\n"
         "var kept = setTimeout (\"hits.push ('kept')\", 60);\n"
         "clearTimeout (); clearTimeout ('nonsense'); clearTimeout (-1); clearTimeout (1e300); clearTimeout (kept + 1000);");

    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return run ("return hits.indexOf ('kept') >= 0;") == "true"; }, 20000));
    EXPECT_EQ ("kept", run ("return hits.join ('|');"));
}

// A timeout that falls due while the script that set it still runs waits in the script queue
// already: clearing it then keeps it from running all the same.
TEST_F (TimerFunctions, ATimeoutClearedAfterItFellDueNeverRuns)
{
    // The timeout is due after 1 ms but the script stays busy for 300 ms, so it is long overdue
    // when cleared. The second timeout is set afterwards and so comes behind it.
    define ("var hits = [];\n"
            "var due = setTimeout (function () { hits.push ('cleared'); }, 1);\n"
            "var until = Date.now() + 300; while (Date.now() < until) {}\n"
            "clearTimeout (due);\n"
            "setTimeout (\"hits.push ('kept')\", 1);");

    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return run ("return hits.indexOf ('kept') >= 0;") == "true"; }, 20000));
    EXPECT_EQ ("kept", run ("return hits.join ('|');"));
}

TEST_F (TimerFunctions, AThrowingTimeoutLeavesTheOthersRunning)
{
    // Three timeouts in a row: one that throws, one without any argument, and a good one that must
    // still run.
    define ("var hits = [];\n"
         "setTimeout (function () { throw new Error ('timer broke'); }, 0);\n"
         "setTimeout ();\n"
         "setTimeout (function () { hits.push ('after'); }, 10);");

    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return run ("return hits.join ();") == "after"; }, 20000));
    EXPECT_TRUE (logContains ("timer broke"));
}

TEST_F (TimerFunctions, ATimeoutOfADroppedSkinNeverRuns)
{
    run ("setTimeout (function () { testDone ('old skin'); }, 50); setTimeout ('testDone (\\'old text\\')', 50); return 'set';");
    // Taken after the first script has answered, so later answers can be counted from here.
    const auto answered = answers.load();
    reload();

    // The new skin's timeout is due after the old ones: once it has answered, they would have.
    EXPECT_EQ ("marker set", run ("setTimeout (function () { testDone ('marker'); }, 100); return 'marker set';"));
    // Of the answers after the count was taken, the first is 'marker set' and the second the
    // marker, so this waits for the one beyond answered + 1. Had an old timeout run at 50 ms, its
    // text would come before the marker, due at 100 ms.
    EXPECT_EQ ("marker", waitForAnswer (answered + 1));
    EXPECT_EQ (answers.load(), answered + 2) << "only the new skin's script and its timeout answered";
}

using HandlerFunctions = script_api_fixture::ScriptApiFixture;

TEST_F (HandlerFunctions, KeyPressHandlersGetTheKeyDescription)
{
    define ("var keys = [];\nfunction escapeMenu (description) { keys.push (description); }");
    // Registering answers true even for an unknown key name or without arguments, so a script
    // can't tell from it whether the handler will be called.
    EXPECT_EQ ("true,true,true", run ("return [registerKeyPressHandler ('escape', 'escapeMenu'), registerKeyPressHandler ('no such key at all', 'escapeMenu'),"
                                      "registerKeyPressHandler ()].join ();"));

    manager().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), nullptr);
    // The handler gets the description the key was registered under, and the single entry shows
    // that the other registrations didn't answer to this key.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return run ("return keys.join ();") == "escape"; }, 20000));

    EXPECT_EQ ("true", run ("keys = []; return unregisterKeyPressHandler ('escape', 'escapeMenu');"));
    manager().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), nullptr);
    test_support::runPostedMessages();
    // A handler call made by the second key press would be queued ahead of this script, so a count
    // of 0 means that none was made.
    EXPECT_EQ ("0", run ("return keys.length;"));
}

} // namespace ScriptSettingsFunctionsTest
