#include "maquillage/scripting/DataSource.h"
#include "services/notices/UserNotices.h"
#include "tests/maquillage/scripting/HostileScriptFixture.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace hostile_scripts_test
{

using hostile_script_fixture::HostileScriptFixture;

TEST_F (HostileScriptFixture, AFilledHeapStopsTheSkinsScriptsAndGivesTheMemoryBackEveryTime)
{
    const auto start = residentMegabytes();
    double peaks[2] {};

    for (auto& peak : peaks)
    {
        DeveloperConsole::getInstance().clear();
        manager().setScriptTimeLimit (120000); // the heap's limit must be what stops it
        manager().executeSkinScript ("var hoard = []; for (;;) hoard.push (new Array (100000).fill (1.5));", "hoard.js");
        ASSERT_TRUE (logContains ("Script terminated: hoard.js ran out of memory"));
        peak = residentMegabytes();

        // The context went with what it held: nothing of the skin runs any more.
        EXPECT_TRUE (test_support::runMessageLoopUntil ([] {
            juce::String result;
            return manager().runScript ("typeof hoard", result, "test", 0, true) == -1;
        }, 30000));
    }

    // The limit was set back after the first run: the second grew no further.
    EXPECT_LT (peaks[1], peaks[0] + 256.0) << "start " << start << " MB";

    reload();
    EXPECT_EQ ("undefined", run ("return typeof hoard;"));
    EXPECT_LT (residentMegabytes(), start + 192.0) << "peaks " << peaks[0] << ", " << peaks[1] << " MB";
}

TEST_F (HostileScriptFixture, ScriptsThatOutgrowTheHeapInOneStepEndOnlyTheirContextAndThePerformerIsTold)
{
    struct Case
    {
        const char* what;
        const char* script;
    };

    // Each of these once ended the whole program: one step asked for more than the headroom left.
    const Case cases[] = {
        { "an array grown element by element", "var grown = []; for (;;) grown.push (1.5);" },
        { "a text spread into its characters", "var spread = [...'x'.repeat (2**27)];" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DeveloperConsole::getInstance().clear();
        notices::UserNotices::getInstance().clear();
        manager().setScriptTimeLimit (600000); // the heap's limit must be what stops it
        manager().executeSkinScript (c.script, "grow.js");
        // Growing to the heap's limit takes seconds, many more under a sanitizer on a busy machine.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return logHolds ("Script terminated: grow.js ran out of memory"); }, 600000));

        ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return ! notices::UserNotices::getInstance().getKept().empty(); }));
        const auto notice = notices::UserNotices::getInstance().getKept().back();
        EXPECT_EQ (notice.title, "Skin scripts");
        EXPECT_TRUE (notice.detail.contains ("grow.js ran out of memory")) << notice.detail;

        manager().setScriptTimeLimit (timeLimitMs);
        reload();
        EXPECT_EQ ("3", run ("return 1 + 2;"));
    }
}

TEST_F (HostileScriptFixture, BuiltInsThatCannotBeStoppedRefuseHugeSizesAndTheProgramLives)
{
    allowSlowScripts();

    // Each of these once ran for minutes past the time limit or ended the whole program.
    EXPECT_EQ ("RangeError", run ("try { new Array (6e7).fill (1.5); return 'filled'; } catch (e) { return e.name; }"));
    EXPECT_EQ ("RangeError", run ("try { JSON.parse ('[' + '1,'.repeat (20e6) + '1]'); return 'parsed'; } catch (e) { return e.name; }"));
    EXPECT_EQ ("RangeError", run ("var huge = { toString: function () { return ' '.repeat (20e6) + '0'; } };"
                                  "try { JSON.parse (huge); return 'parsed'; } catch (e) { return e.name; }"));

    // More parts than V8's largest array holds ended the program at once.
    EXPECT_EQ ("RangeError", run ("try { 'x'.repeat (2**28).split (''); return 'split'; } catch (e) { return e.name; }"));

    // What skins do with them is untouched.
    EXPECT_EQ ("3 a,b a,b,c x 2", run ("return 'a,b,c'.split (',').length + ' ' + 'abc'.split ('', 2) + ' ' + 'a1b2c'.split (/\\d/)"
                                       " + ' ' + 'x'.split() + ' ' + 'a b c'.split (' ', 2).length;"));
    EXPECT_EQ ("3 7,7 4", run ("var a = JSON.parse ('[1,2,3]', function (k, v) { return typeof v === 'number' ? v + 1 : v; });"
                               "return a.length + ' ' + new Array (2).fill (7) + ' ' + a[2];"));
    EXPECT_EQ ("1,9,9", run ("return String ([1, 2, 3].fill (9, 1));"));
}

TEST_F (HostileScriptFixture, ArrayBuffersShareACapAndWebAssemblyIsOff)
{
    allowSlowScripts();
    EXPECT_EQ ("RangeError 16", run ("var kept = [];"
                                     "try { for (;;) kept.push (new Uint8Array (16 * 1024 * 1024)); }"
                                     "catch (e) { return e.name + ' ' + kept.length; }"));
    EXPECT_EQ ("1", run ("kept = []; return String (new ArrayBuffer (16 * 1024 * 1024).byteLength / 16777216);"));
    EXPECT_EQ ("undefined", run ("return typeof WebAssembly;"));
}

TEST_F (HostileScriptFixture, ATimeoutFloodIsBoundedAndTheMessageThreadGoesOnAnswering)
{
    allowSlowScripts(); // the flood itself must not be cut short under a sanitizer
    test_support::StallMeter meter (5);
    define ("var fired = 0, refused = 0;\n"
            "for (var i = 0; i < 40000; ++i) if (setTimeout ('++fired', 1 + i % 50) < 0) ++refused;");

    // This script keeps the script thread: the timeouts that fell due wait behind it, still counted.
    EXPECT_EQ ("30000", run ("return refused;"));
    EXPECT_TRUE (logContains ("Delayed script refused"));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return run ("return fired;") == "10000"; }, 60000));
    EXPECT_LT (meter.getLongestGapMs(), allowedStallMs);
    RecordProperty ("longestStallMs", (int) meter.getLongestGapMs());

    // Those that ran gave their places back.
    EXPECT_EQ ("true", run ("return setTimeout ('++fired', 1) >= 0;"));
}

TEST_F (HostileScriptFixture, ClearTimeoutForgetsTheScriptAndTheClosureItHolds)
{
    allowSlowScripts();
    const auto start = residentMegabytes();

    // A debounce: each call replaces the pending timeout, whose closure holds 8 MB.
    define ("var pending = -1, fired = 0;\n"
            "function debounce () {\n"
            "  clearTimeout (pending);\n"
            "  var big = new Array (1000000).fill (0.5);\n"
            "  pending = setTimeout (function () { fired += big.length; }, 600000);\n"
            "}");

    for (int i = 0; i < 150; ++i)
        ASSERT_EQ ("called", run ("debounce(); return 'called';")) << i;

    EXPECT_EQ ("0", run ("return fired;"));
    EXPECT_LT (residentMegabytes(), start + 400.0);
    EXPECT_FALSE (logHolds ("ran out of memory"));
}

TEST_F (HostileScriptFixture, MessageThreadWaitsInOneTaskShareOneBound)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();
    juce::String result;

    for (int i = 0; i < 5; ++i)
        manager().runScript ("for (;;) {}", result, "onLoad", 0, true);

    const auto waited = juce::Time::getMillisecondCounterHiRes() - started;
    EXPECT_LT (waited, allowedStallMs);
    RecordProperty ("waitedMs", (int) waited);

    // Those past the bound still run, later; the next task has a bound of its own.
    EXPECT_TRUE (logContains ("onLoad runs later"));
    EXPECT_EQ ("3", run ("return 1 + 2;"));
}

TEST_F (HostileScriptFixture, CompilingAHugeScriptCountsAgainstTheTimeLimit)
{
    manager().setScriptTimeLimit (20);
    const auto body = juce::String::repeatedString ("a += 1; ", 1500000);
    manager().executeSkinScript ("function neverCalled (a) {" + body + "}\nvar compiled = true;", "huge.js");
    EXPECT_TRUE (logContains ("Script terminated: huge.js"));

    manager().setScriptTimeLimit (timeLimitMs);
    EXPECT_EQ ("undefined", run ("return typeof compiled;"));
}

TEST_F (HostileScriptFixture, AWaitedForRunKeepsTheSelectionOfTheEntriesItAdded)
{
    juce::String result;
    ASSERT_TRUE (manager().evaluateScriptAndWait ("var l = createDatasource ('data://test/waited');"
                                                  "l.addEntry ({ default: 'a' }); l.addEntry ({ default: 'b' }); l.addEntry ({ default: 'c' });"
                                                  "setDataSourceSelectedIndex ('data://test/waited', 2);",
                                                  "waited.js", result));
    test_support::runPostedMessages();

    auto* list = dynamic_cast<DataSource*> (DataSourceRegistry::getInstance().getDataSource ("data://test/waited"));
    ASSERT_NE (nullptr, list);
    EXPECT_EQ (3, list->getNumItems());
    EXPECT_EQ (2, list->getFirstSelectedIndex());
    EXPECT_EQ ("2|c", run ("var i = getFirstSelectedIndexFromDataSource ('data://test/waited');"
                           "return i + '|' + getDataSourceStringAt ('data://test/waited', i);"));
}

} // namespace hostile_scripts_test
