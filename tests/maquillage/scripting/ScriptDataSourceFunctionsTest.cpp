/*
 * Runs small scripts through the fixture and checks from the C++ side what they leave in the
 * DataSourceRegistry. Scripts make lists with createDatasource and address them later by URI; the
 * C++ checks look up the same URI, so both sides work on one list. News for listeners and script
 * handlers travels as messages, so the tests run the message loop before they check what was
 * heard. The registry is reached through one shared instance, so the tests keep to different URIs,
 * and a list or listener that lives in a test body is taken out again before it dies.
 */
#include "maquillage/scripting/DataSource.h"
#include "tests/maquillage/scripting/RecordingDataSourceListener.h"
#include "tests/maquillage/scripting/ScriptApiFixture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace maquillage;

namespace ScriptDataSourceFunctionsTest
{

class DataSourceScriptFunctions : public script_api_fixture::ScriptApiFixture
{
protected:
    /** The list under the URI, as list widgets find it. */
    static DataSource& list (const juce::String& uri)
    {
        // The registry answers with a more general type and the cast is dereferenced directly, so
        // call this once a real list stands under the URI, whether a script or the test put it
        // there.
        return *dynamic_cast<DataSource*> (DataSourceRegistry::getInstance().getDataSource (uri));
    }
};

TEST_F (DataSourceScriptFunctions, AScriptListTakesEntriesAsTextsAndAListWidgetHearsOfThem)
{
    maquillage_test::RecordingDataSourceListener widget;
    // Nothing is registered under the URI yet, so the listener goes onto the placeholder that the
    // lookup leaves. Creating the list afterwards has to carry it over.
    DataSourceRegistry::getInstance().getDataSource ("data://test/fruits")->addListener (&widget, false);

    // Three reads joined by '|': entry 0 gives "apple", while 5 and -1 lie outside the two entries
    // and give empty texts, hence "apple||".
    EXPECT_EQ ("apple||", run ("var fruits = createDatasource ('data://test/fruits');\n"
                                "fruits.addEntry ({ default: 'apple', count: 7, ripe: true, none: null });\n"
                                "fruits.addEntry ({ default: 'caf\\u00e9\\nline' });\n"
                                "return [getDataSourceStringAt ('data://test/fruits', 0), getDataSourceStringAt ('data://test/fruits', 5),"
                                "        getDataSourceStringAt ('data://test/fruits', -1)].join ('|');"));

    auto& fruits = list ("data://test/fruits");
    ASSERT_EQ (2, fruits.getNumItems());
    // Values are kept as texts: the number 7 reads back as "7" and the boolean true as "true".
    EXPECT_EQ ("7", fruits.getStringAt (0, "count"));
    EXPECT_EQ ("true", fruits.getStringAt (0, "ripe"));
    // The doubled backslashes above leave the escapes to the script engine, so this checks that a
    // decoded é and a real line break reach C++ intact.
    EXPECT_EQ (juce::String::fromUTF8 ("café\nline"), fruits.getStringAt (1, "default"));
    EXPECT_EQ (DataSource::singleSelection, fruits.getSelectionBehaviour());

    // Delivers what the list has posted so far; the recorder is checked after that.
    test_support::runPostedMessages();
    EXPECT_TRUE (widget.heard.contains ("replaced")); // the placeholder handed the widget over
    EXPECT_TRUE (widget.heard.contains ("changed"));
    // The widget dies with the test body while the list is still registered, so the list must let
    // go of it first.
    fruits.removeListener (&widget);
}

// A third argument reads another of the entry's values: what a row shows beside what it stands for.
TEST_F (DataSourceScriptFunctions, AnEntrysOtherValuesAreReadByTheirKey)
{
    // In order: 'count' gives "7"; an undefined key falls back to 'default' and gives "apple", the
    // same as naming it; the unknown key 'colour' and the missing entry 1 both give "". Neither
    // kind of miss raises an error that would end the script.
    EXPECT_EQ ("7|apple|apple||", run ("var fruits = createDatasource ('data://test/keyed');\n"
                                      "fruits.addEntry ({ default: 'apple', count: 7 });\n"
                                      "var at = function (index, key) { return getDataSourceStringAt ('data://test/keyed', index, key); };\n"
                                      "return [at (0, 'count'), at (0, undefined), at (0, 'default'), at (0, 'colour'), at (1, 'count')].join ('|');"));
}

TEST_F (DataSourceScriptFunctions, ReplaceEntryLeavesOnlyTheNewValues)
{
    // The first replaceEntry turns entry 0 into 'b'. Indices 3 and -1, values that are not objects
    // and missing arguments are all ignored, so the last addEntry lands at index 1. Index 0.9 is
    // cut to 0, which gives "b|b|a".
    EXPECT_EQ ("b|b|a", run ("var list = createDatasource ('data://test/replace');\n"
                            "list.addEntry ({ default: 'a', other: 'x' });\n"
                            "list.replaceEntry (0, { default: 'b' });\n"
                            "list.replaceEntry (3, { default: 'outside' });\n"
                            "list.replaceEntry (-1, { default: 'outside' });\n"
                            "list.replaceEntry (0, 'not an object');\n"
                            "list.replaceEntry ();\n"
                            "list.addEntry ('not an object'); list.addEntry (); list.addEntry (42); list.addEntry (null);\n"
                            "list.addEntry ({ default: 'a' });\n"
                            "return [getDataSourceStringAt ('data://test/replace', 0), getDataSourceStringAt ('data://test/replace', 0.9),"
                            "        getDataSourceStringAt ('data://test/replace', 1)].join ('|');"));

    auto& replaced = list ("data://test/replace");
    // Had one of the ignored calls added an entry, the count would be above 2.
    ASSERT_EQ (2, replaced.getNumItems());
    // The old entry had 'other'. Replacing drops the whole entry instead of merging the new values
    // into it, so the key now reads as empty.
    EXPECT_EQ ("", replaced.getStringAt (0, "other"));
}

TEST_F (DataSourceScriptFunctions, SelectionIsReadAndChangedThroughTheUri)
{
    // The cases share one list and run in order, so each starts from the selection the previous
    // one left. Selecting 0 replaces 1, because the list holds a single selection; false deselects
    // it, which reads as -1; the text 'yes' counts as true and selects 2. Index 9 and NaN then
    // change nothing, so 2 is still there. Reordering the rows changes the expected values.
    const std::pair<const char*, juce::String> cases[] = {
        { "setDataSourceSelectedIndex ('data://test/pick', 1); return getFirstSelectedIndexFromDataSource ('data://test/pick');", "1" },
        { "setDataSourceSelectedIndex ('data://test/pick', 0, true); return getFirstSelectedIndexFromDataSource ('data://test/pick');", "0" },
        { "setDataSourceSelectedIndex ('data://test/pick', 0, false); return getFirstSelectedIndexFromDataSource ('data://test/pick');", "-1" },
        { "setDataSourceSelectedIndex ('data://test/pick', 2, 'yes'); return getFirstSelectedIndexFromDataSource ('data://test/pick');", "2" },
        { "setDataSourceSelectedIndex ('data://test/pick', 9); setDataSourceSelectedIndex ('data://test/pick', NaN, 0);"
          "return getFirstSelectedIndexFromDataSource ('data://test/pick');", "2" },
        { "setDataSourceSelectedIndex (); return getFirstSelectedIndexFromDataSource ();", "-1" },
        { "return getFirstSelectedIndexFromDataSource ('data://test/nobody');", "-1" },
    };

    // Fills the list once, before the first case, with indices 0 to 2.
    run ("var pick = createDatasource ('data://test/pick'); ['a', 'b', 'c'].forEach (function (t) { pick.addEntry ({ default: t }); });");

    for (auto& [script, expected] : cases)
        EXPECT_EQ (expected, run (script)) << script;

    // Asking for a URI nobody registered leaves its placeholder, which a later list takes over.
    auto& registry = DataSourceRegistry::getInstance();
    // Walks the registry by index because getDataSource would itself leave a placeholder under the
    // URI, and the check would then pass whatever the script had done.
    auto found = false;

    for (int i = 0; i < registry.getNumDataSources(); ++i)
        found = found || registry.getUriAt (i) == "data://test/nobody";

    EXPECT_TRUE (found);
}

TEST_F (DataSourceScriptFunctions, SetDataSourceStringAtChangesOneValueAndAnnouncesASelectionChange)
{
    run ("var names = createDatasource ('data://test/names'); names.addEntry ({ default: 'old', tag: 't' });");
    maquillage_test::RecordingDataSourceListener widget;
    list ("data://test/names").addListener (&widget, false);

    // The first call is the one that counts. Index 4 is beyond the single entry, the third call
    // has an empty key and the last has no arguments; they must leave the new text alone.
    EXPECT_EQ (juce::String::fromUTF8 ("né\n"),
               run ("setDataSourceStringAt ('data://test/names', 0, 'default', 'n\\u00e9\\n');\n"
                    "setDataSourceStringAt ('data://test/names', 4, 'default', 'outside');\n"
                    "setDataSourceStringAt ('data://test/names', 0, '', 'empty key');\n"
                    "setDataSourceStringAt ();\n"
                    "return getDataSourceStringAt ('data://test/names', 0);"));
    EXPECT_EQ ("t", list ("data://test/names").getStringAt (0, "tag"));
    // Writing at index 4 must not grow the list to reach it.
    EXPECT_EQ (1, list ("data://test/names").getNumItems());

    test_support::runPostedMessages();
    // Joining the whole record makes the check exact: one message for the four calls, and it is
    // "selection", not "changed" or "replaced".
    EXPECT_EQ ("selection", widget.heard.joinIntoString (","));
    list ("data://test/names").removeListener (&widget);
}

TEST_F (DataSourceScriptFunctions, ATakenUriKeepsItsListAndTheScriptsEntriesStayWithTheirObject)
{
    // The test owns this list and hands the registry a bare pointer, so it has to stay alive until
    // it is unregistered at the end.
    auto owner = std::make_unique<DataSource> ("data://test/taken", DataSource::multipleSelection, DataSource::allAvailable);
    ASSERT_TRUE (DataSourceRegistry::getInstance().registerDataSource (owner.get(), false));

    // The registered list is empty, so its first selected index is -1, and adding 1 gives "0". The
    // script gets a usable object although the URI is taken, and addEntry on it raises no error.
    EXPECT_EQ ("0", run ("var mine = createDatasource ('data://test/taken'); mine.addEntry ({ default: 'lost' });"
                         "return String (getFirstSelectedIndexFromDataSource ('data://test/taken') + 1);"));
    // The entry went into the script's own object, not into the list that holds the URI.
    EXPECT_EQ (0, owner->getNumItems());
    EXPECT_EQ (&list ("data://test/taken"), owner.get());

    DataSourceRegistry::getInstance().unregisterDataSource (owner.get());
}

TEST_F (DataSourceScriptFunctions, AProgramListTakesItsUriFromAScriptListThatThenWritesNowhere)
{
    // Kept on globalThis so that the second script below can reach the same object after the URI
    // has changed hands.
    run ("globalThis.early = createDatasource ('data://test/program'); early.addEntry ({ default: 'fake' });");
    ASSERT_TRUE (test_support::runPostedMessages());

    DataSource program ("data://test/program", DataSource::singleSelection, DataSource::allAvailable);
    // Unlike two lists where the program came first, here a script list already holds the URI, and
    // registration must still succeed: a program list takes precedence whichever of the two comes
    // first.
    ASSERT_TRUE (DataSourceRegistry::getInstance().registerDataSource (&program, false));
    run ("early.addEntry ({ default: 'injected' });");
    ASSERT_TRUE (test_support::runPostedMessages());

    // Zero covers both entries: 'fake' is not carried over from the script list, and 'injected'
    // goes to the old object, which the URI no longer leads to.
    EXPECT_EQ (0, program.getNumItems());
    EXPECT_EQ (&list ("data://test/program"), &program);
    // The list lives on the stack, so the registry must forget it before the test returns.
    DataSourceRegistry::getInstance().unregisterDataSource (&program);
}

TEST_F (DataSourceScriptFunctions, ListsOutliveTheirScriptObjectsAndSkinReloads)
{
    allowSlowScripts();
    // The first object is local to a function and can be collected once that returns. The loop
    // then makes 2000 more objects for three URIs, since i % 3 is 0, 1 or 2, which gives the
    // collector plenty to do.
    run ("(function () { var temporary = createDatasource ('data://test/kept'); temporary.addEntry ({ default: 'stays' }); }) ();"
         "for (var i = 0; i < 2000; ++i) createDatasource ('data://test/many' + (i % 3)).addEntry ({ default: 'x'.repeat (100) });");
    reload();
    EXPECT_EQ ("stays", run ("return getDataSourceStringAt ('data://test/kept', 0);"));
    // One entry after the reload: the list was neither dropped nor filled a second time.
    EXPECT_EQ (1, list ("data://test/kept").getNumItems());
}

TEST_F (DataSourceScriptFunctions, HugeEntriesLeaveTheScriptWorking)
{
    allowSlowScripts();
    // The length is 4 * 1024 * 1024 = 4194304 characters; run answers with text, so the expected
    // number is made a text too.
    EXPECT_EQ (juce::String (4 * 1024 * 1024), run ("var big = createDatasource ('data://test/big');"
                                                    "big.addEntry ({ default: 'x'.repeat (4 * 1024 * 1024) });"
                                                    "return getDataSourceStringAt ('data://test/big', 0).length;"));
}

TEST_F (DataSourceScriptFunctions, SelectionHandlersHearTheUriAndFirstSelectedIndex)
{
    // Registered before the list exists: the placeholder hands the handler over.
    define ("var picks = [];\nfunction onPick (uri, index) { picks.push (uri + ' ' + index); }");
    // Registering the same handler twice answers true both times, and so does a call without
    // arguments. The second registration is not swallowed: the picks below show it.
    EXPECT_EQ ("true,true,true", run ("return [registerDatasourceSelectionHandler ('data://test/handled', 'onPick'),"
                                      "        registerDatasourceSelectionHandler ('data://test/handled', 'onPick'),"
                                      "        registerDatasourceSelectionHandler ()].join ();"));

    run ("var handled = createDatasource ('data://test/handled'); handled.addEntry ({ default: 'a' }); handled.addEntry ({ default: 'b' });"
         "setDataSourceSelectedIndex ('data://test/handled', 1);");
    // The handler is called later, through messages, so the loop runs until both calls have
    // arrived.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return run ("return picks.length;") == "2"; }, 20000));
    // One selection, two registrations, so the same line appears twice. Index 1 is the second of
    // the two entries.
    EXPECT_EQ ("data://test/handled 1|data://test/handled 1", run ("return picks.join ('|');"));

    // Empties the record and unregisters in one script. A single call has to remove both
    // registrations, as the empty record at the end shows.
    EXPECT_EQ ("true", run ("picks = []; return unregisterDatasourceSelectionHandler ('data://test/handled', 'onPick');"));
    // Another handler of the same list hears the selection: by then the removed one would have.
    define ("var marks = [];\nfunction onMark (uri, index) { marks.push (index); }");
    EXPECT_EQ ("true", run ("return registerDatasourceSelectionHandler ('data://test/handled', 'onMark');"));
    run ("setDataSourceSelectedIndex ('data://test/handled', 0);");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return run ("return marks.length;") == "1"; }, 20000));
    EXPECT_EQ ("0", run ("return picks.length;"));
}

TEST_F (DataSourceScriptFunctions, ASelectionFromAnotherThreadReachesTheHandlerOnTheScriptThread)
{
    // The script creates the list, fills it with indices 0 to 49 and registers its handler, all
    // before the other thread starts.
    define ("var picks = [];\nfunction onPick (uri, index) { picks.push (index); }\n"
         "var threaded = createDatasource ('data://test/threaded');\n"
         "for (var i = 0; i < 50; ++i) threaded.addEntry ({ default: 'e' + i });\n"
         "registerDatasourceSelectionHandler ('data://test/threaded', 'onPick');");

    auto& threaded = list ("data://test/threaded");
    std::thread selector ([&threaded] {
        for (int i = 0; i < 50; ++i)
            threaded.setSelected (i, true, true);
    });
    // Joined before polling, so the selection has settled at 49. Earlier calls may have recorded
    // other indices, which is why just the last pick is compared.
    selector.join();

    // Each call reads the selection when it runs: the last one sees the last entry selected.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return run ("return picks[picks.length - 1];") == "49"; }, 20000));
}

} // namespace ScriptDataSourceFunctionsTest
