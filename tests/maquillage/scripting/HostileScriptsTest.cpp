#include "maquillage/scripting/DataSource.h"
#include "services/notices/UserNotices.h"
#include "tests/maquillage/scripting/HostileScriptFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST_F (HostileScriptFixture, ARefusedSizeNamesTheSkinsLineThatAskedForIt)
{
    allowSlowScripts();

    // Each bound in its turn: the skin's author must be sent to the line of the skin that asked,
    // not into the program's own code.
    const char* const lines[] = {
        "new Array (6e7).fill (1.5);",
        "Array.from ({ length: 6e7 });",
        "Array.prototype.sort.call ({ length: 1.3e8 });",
        "JSON.parse (' '.repeat (5e6) + '0');",
        "'x'.repeat (2**24).split ('');",
        "'x'.repeat (2**24).match (/x/g);",
        "'x'.repeat (2**24).replaceAll ('x', 'y');",
    };

    for (auto* line : lines)
    {
        SCOPED_TRACE (line);
        DeveloperConsole::getInstance().clear();
        manager().executeSkinScript (juce::String ("var before = 1;\n") + line + "\nvar after = 2;", "asking.js");
        EXPECT_TRUE (logContains ("Filename: asking.js\n Line: 2\n Exception: RangeError"));

        // run() puts the body on the script's second line and on.
        const auto caught = run (juce::String ("try {\n") + line + "\n} catch (e) { return e.name + ' ' + e.stack; }");
        // V8's own built-in under it may show, as it does for V8's own RangeError.
        const auto frames = juce::StringArray::fromLines (caught.fromFirstOccurrenceOf ("\n", false, false));
        const auto firstOfAFile = std::find_if (frames.begin(), frames.end(), [] (auto& f) { return f.contains (".js:"); });
        EXPECT_TRUE (caught.startsWith ("RangeError")) << caught;
        ASSERT_NE (firstOfAFile, frames.end()) << caught;
        EXPECT_TRUE (firstOfAFile->trim().startsWith ("at test.js:3:")) << caught;
        EXPECT_FALSE (caught.contains ("bounds")) << caught;
    }
}

TEST_F (HostileScriptFixture, ARunStoppedInsideABuiltInIsReportedAsStoppedEvenWhenItThenEnds)
{
    // JSON.parse hears no stop: the run goes on to its end, where its call of the program is
    // refused. Such a run once counted as finished, and nothing said that its last call was lost.
    manager().setScriptTimeLimit (20);
    const auto before = answers.load();
    manager().executeSkinScript ("JSON.parse ('[' + '{},'.repeat (1398000) + '{}]'); testDone ('finished');", "late.js");
    EXPECT_TRUE (logContains ("Script terminated: late.js ran longer than 20 ms"));
    EXPECT_EQ (before, answers.load());

    manager().setScriptTimeLimit (timeLimitMs);
    EXPECT_EQ ("3", run ("return 1 + 2;"));
}

TEST_F (HostileScriptFixture, TheBoundedBuiltInsDoWhatTheBuiltInsDid)
{
    allowSlowScripts(); // long typed arrays are walked through a view: slow on a loaded machine
    struct Case
    {
        const char* script;
        const char* expected;
    };

    const Case cases[] = {
        // Receivers answered as themselves, not as the views the bounds walk them through.
        { "var o = { length: 3 }; return Array.prototype.fill.call (o, 7) === o && o[2] === 7;", "true" },
        { "var o = { length: 2, 0: 'b', 1: 'a' }; return Array.prototype.sort.call (o) === o && o[0];", "a" },
        { "var o = { length: 3, 0: 'a', 2: 'c' }; return Array.prototype.reverse.call (o) === o && o[0] + (1 in o) + o[2];", "cfalsea" },
        { "var p = new Proxy ([3, 1, 2], {}); return String (p.sort()) + ' ' + p.includes (3);", "1,2,3 true" },
        // Array-likes and the methods that change their length.
        { "var o = { length: 2, 0: 'x', 1: 'y' }; Array.prototype.push.call (o, 'z'); return o.length + Array.prototype.join.call (o, '');", "3xyz" },
        { "var o = { length: 3, 0: 1, 1: 2, 2: 3 }; return Array.prototype.shift.call (o) + ' ' + o.length + ' ' + o[0];", "1 2 2" },
        { "return Array.prototype.map.call ('abc', function (c) { return c.toUpperCase(); }).join ('');", "ABC" },
        { "return [1, [2, [3]]].flat (Infinity).concat ([4], 5, { length: 1, 0: 6 }).length;", "6" },
        { "var o = { length: 1, 0: 9 }; o[Symbol.isConcatSpreadable] = true; return String ([].concat (o, [8]));", "9,8" },
        { "return [1, 2, 3].indexOf (2) + [1, 2, 3].lastIndexOf (3) + [NaN].includes (NaN);", "4" },
        // Array.from over iterables, array-likes and a map function.
        { "return Array.from (new Set ([1, 1, 2])).length + Array.from ('ab').join ('-');", "2a-b" },
        { "return String (Array.from ({ length: 3 }, function (v, i) { return i * this.k; }, { k: 2 }));", "0,2,4" },
        { "function Made (n) { this.n = n; } return Array.from.call (Made, { length: 2 }).n;", "2" },
        // Texts, expressions and JSON.
        { "return 'a-b-c'.split ('-', 2) + ' ' + 'a1b2c'.split (/\\d/) + ' ' + /-/[Symbol.split] ('x-y');", "a,b a,b,c x,y" },
        { "return 'aXbX'.replace (/X/g, '$&$&') + ' ' + 'aXbX'.replaceAll ('X', '.') + ' ' + 'a1b22'.match (/\\d+/g);", "aXXbXX a.b. 1,22" },
        { "return JSON.parse ('{\"a\": [1, 2]}', function (k, v) { return k === '0' ? 5 : v; }).a.join();", "5,2" },
        // Sorting without an order, typed arrays' texts, long ones walked as array-likes.
        { "return String ([10, 9, 1, undefined, , 'b', { toString: function () { return 'a'; } }].sort());", "1,10,9,a,b,," },
        { "try { [Symbol(), Symbol()].sort(); } catch (e) { return e.name; }", "TypeError" },
        { "var t = new Uint8Array (70000); t[69999] = 7; var j = t.join(); return new Uint8Array ([1, 2]).join ('-') + ' ' + j.length + j.slice (-3);", "1-2 1399990,7" },
        { "var t = new Float64Array (70000); return t.toLocaleString() === Array.prototype.join.call (t, ',') && String (new Int8Array ([1, -1]));", "1,-1" },
        { "try { Int8Array.prototype.join.call ([1]); } catch (e) { return e.name; }", "TypeError" },
        { "var a = [1, 2]; a.push (a); return a.toLocaleString() + '|' + a.join ('-') + '|' + Array.prototype.join.call ({ length: 2, 0: a });", "1,2,|1-2-|1,2,," },
        // Texts and the URI functions.
        { "return 'AbC'.toLowerCase() + ' ' + '  x '.trim() + '|' + 'abc'.indexOf ('c') + 'abc'.includes ('b') + '\\u00e9'.normalize ('NFD').length + 'a-b'.replace ('-', '+');", "abc x|2true2a+b" },
        { "try { String.prototype.indexOf.call (Symbol()); } catch (e) { return e.name; }", "TypeError" },
        { "try { String.prototype.trim.call (null); } catch (e) { return e.name; }", "TypeError" },
        { "return encodeURIComponent ('a b&') + ' ' + decodeURIComponent ('%41%42') + ' ' + escape ('a b');", "a%20b%26 AB a%20b" },
        // JSON.stringify with each kind of replacer.
        { "return JSON.stringify ({ b: 1, a: [1, 'x'], c: undefined }, null, 1);", "{\n \"b\": 1,\n \"a\": [\n  1,\n  \"x\"\n ]\n}" },
        { "return JSON.stringify ({ a: 1, b: 2 }, function (k, v) { return k === 'a' ? undefined : (k === 'b' ? this.a + v : v); });", "{\"b\":3}" },
        { "return JSON.stringify ({ b: 1, a: 2, 1: 3, c: { a: 4, d: 5 } }, ['a', 'b', 1, new String ('c')]);", "{\"a\":2,\"b\":1,\"1\":3,\"c\":{\"a\":4}}" },
        { "return JSON.stringify ([{ toJSON: function (k) { return 'at ' + k; } }, new Number (2), NaN]);", "[\"at 0\",2,null]" },
        { "var o = {}; o.o = o; try { JSON.stringify (o); } catch (e) { return e.name; }", "TypeError" },
        // The built-ins keep their names, and the errors their types.
        { "return [].fill.name + ' ' + [].sort.name + ' ' + Array.from.name + ' ' + /x/[Symbol.match].name;", "fill sort from [Symbol.match]" },
        { "return JSON.stringify.name + ' ' + ''.trim.name + ' ' + encodeURI.name + ' ' + new Int8Array().join.name;", "stringify trim encodeURI join" },
        { "try { Array.prototype.fill.call (null); } catch (e) { return e.name; }", "TypeError" },
        { "try { Array.from ({ length: 1 }, 5); } catch (e) { return e.name; }", "TypeError" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (juce::String (c.expected), run (c.script)) << c.script;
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

/** One line of a skin's script that asks V8's built-ins for a huge size in one step. */
struct HostileAllocation
{
    const char* name;
    const char* script;
};

class HostileAllocationTest : public HostileScriptFixture, public ::testing::WithParamInterface<HostileAllocation>
{
protected:
    /** Stopping a built-in waits for its next check, and making a text of a gigabyte whole takes
        seconds on a loaded machine; before these were bounded, such runs went on for a quarter of
        a minute, for minutes, or without end. */
    static constexpr double allowedRunMs = timeLimitMs + (hostile_script_fixture::underSanitizer ? 12000 : 6000);

    /** AddressSanitizer keeps the blocks V8 freed in its quarantine, 256 MB of them by default. */
    static constexpr double allowedGrowthMegabytes = 192.0 + (hostile_script_fixture::underSanitizer ? 320.0 : 0.0);
};

TEST_P (HostileAllocationTest, EndsWithinTheTimeLimitAndGivesItsMemoryBackAndTheProgramLives)
{
    const auto start = residentMegabytes();
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto before = this->start (juce::String ("try {\n") + GetParam().script + "\nreturn 'ran'; } catch (e) { return e.name; }");

    // Each of these once ran for minutes past the time limit, or ended the whole program.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        return answers.load() > before || logHolds ("Script terminated: test.js");
    }, 600000));
    const auto took = juce::Time::getMillisecondCounterHiRes() - started;
    EXPECT_LT (took, allowedRunMs);
    RecordProperty ("tookMs", (int) took);

    if (answers.load() > before)
        EXPECT_TRUE (lastAnswer() == "ran" || lastAnswer() == "RangeError") << lastAnswer();

    EXPECT_TRUE (test_support::runMessageLoopUntil ([start] { return residentMegabytes() < start + allowedGrowthMegabytes; }, 60000))
        << "start " << start << " MB, now " << residentMegabytes() << " MB";

    // A skin whose script filled the heap stops until it is loaded again; any other goes on.
    if (logHolds ("ran out of memory"))
        reload();

    EXPECT_EQ ("3", run ("return 1 + 2;"));
}

const HostileAllocation hostileAllocations[] = {
    // Filling: the built-in fills in one step, and a getter or a proxy may answer a length larger
    // than the one checked.
    { "FillOfAHugeArray", "new Array (6e7).fill (1.5);" },
    { "FillOfALengthThatGrows", "Array.prototype.fill.call ({ get length () { return this.asked = this.asked ? 6e7 : 1; } }, 1.5);" },
    { "FillOfAProxyWhoseLengthGrows", "var o = {}; Array.prototype.fill.call (new Proxy (o, { get: function (t, k) {"
                                      " return k === 'length' ? ((t.n = (t.n | 0) + 1) > 1 ? 6e7 : 1) : t[k]; } }), 1.5);" },
    { "ArrayFromALength", "Array.from ({ length: 6e7 });" },
    { "ArrayFromALengthMapped", "Array.from ({ length: 6e7 }, function () { return 1.5; });" },
    { "ArrayFromALengthThatGrows", "Array.from ({ get length () { return this.asked = this.asked ? 6e7 : 1; } });" },
    { "ArrayFromAnIterator", "Array.from (new Array (6e7).keys());" },
    { "ArrayFromAText", "Array.from ('x'.repeat (6e7));" },
    // Texts of V8's largest length, made whole.
    { "LongestText", "'x'.repeat (2**29 - 24).indexOf ('y');" },
    { "LongestTwoByteText", "'\\u1234'.repeat (2**29 - 24).indexOf ('y');" },
    { "TextPaddedToTheLongest", "''.padEnd (2**29 - 24, '\\u1234').indexOf ('y');" },
    { "JoinOfAHugeHoleyArray", "new Array (2**29 - 30).join ('x');" },
    { "StringifyOfAHugeArray", "JSON.stringify (new Array (1e8));" },
    // JSON.parse runs to its end in one step.
    { "JsonParseOfAHugeText", "JSON.parse ('[' + '1.5,'.repeat (3e7) + '1]');" },
    { "JsonParseOfManyObjects", "JSON.parse ('[' + '{},'.repeat (5e6) + '{}]');" },
    { "JsonParseOfTheLongestTextAllowed", "JSON.parse ('[' + '{},'.repeat (1398000) + '{}]');" },
    { "JsonParseOfATextThatGrows", "JSON.parse ({ toString: function () { return this.asked = this.asked ? '[' + '0,'.repeat (3e7) + '0]' : '1'; } });" },
    // The bounds call nothing a skin can replace.
    { "FillAfterTheSkinReplacedWhatTheBoundsUse", "Math.trunc = Number = function () { return 0; };"
                                                  " Reflect.apply = Function.prototype.apply = Function.prototype.call = function () {};"
                                                  " new Array (6e7).fill (1.5);" },
    // Typed arrays live outside V8's heap.
    { "TypedArrayOfAHugeLength", "new Float64Array ({ length: 6e7 });" },
    // Spreads.
    { "SpreadOfKeys", "[...new Array (6e7).keys()];" },
    { "SpreadIntoACall", "Math.max (...new Array (6e7));" },
    { "ConcatOfASpreadableArrayLike", "var o = { length: 2**32 - 2 }; o[Symbol.isConcatSpreadable] = true; [].concat (o);" },
    // A global expression matched once for each character: more matches than V8's largest array.
    { "MatchOfEveryCharacter", "'x'.repeat (2**28).match (/x/g);" },
    { "ReplaceOfEveryCharacter", "'x'.repeat (2**28).replace (/x/g, 'yy');" },
    { "ReplaceAllOfEveryCharacter", "'x'.repeat (2**28).replaceAll ('x', 'yy');" },
    { "SplitByAnExpressionDirectly", "/(?:)/[Symbol.split] ('x'.repeat (2**28));" },
    { "MatchOfATextThatGrows", "/x/g[Symbol.match] ({ toString: function () { return this.asked = this.asked ? 'x'.repeat (2**28) : 'x'; } });" },
    // Walks over billions of places, which no built-in interrupts.
    { "SortOfAnArrayLike", "Array.prototype.sort.call ({ length: 1.3e8 });" },
    { "IncludesOfAnArrayLike", "Array.prototype.includes.call ({ length: 2**53 - 1 }, 1);" },
    { "JoinOfAnArrayLike", "Array.prototype.join.call ({ length: 2**32 - 1 });" },
    { "ForEachOfAHugeSparseArray", "new Array (2**32 - 1).forEach (function () {});" },
    { "LastIndexOfAHugeSparseArray", "new Array (2**32 - 1).lastIndexOf (1);" },
    { "SortOfAHugeSparseArray", "var a = new Array (2**32 - 1); a[5] = 1; a.sort();" },
    { "ShiftOfAHugeArrayLike", "Array.prototype.shift.call ({ length: 2**53 - 1 });" },
    // Typed arrays: their sort, fill, join and texts run in one step.
    { "SortOfAHugeTypedArray", "new Float64Array (2**25).sort();" },
    { "SortOfTheLargestTypedArray", "var a = new Uint8Array (2**24); for (var i = 0; i < a.length; ++i) a[i] = i * 7919; a.sort();" },
    { "FillOfAHugeTypedArray", "new Float64Array (2**25).fill (1.5);" },
    { "JoinOfAHugeTypedArray", "new Uint8Array (2**28 - 1).join ('');" },
    { "TextOfAHugeTypedArray", "String (new Uint8Array (2**28 - 1));" },
    { "JoinOfTheLargestTypedArray", "new Uint8Array (2**24).join ('');" },
    { "ToLocaleStringOfTheLargestTypedArray", "new Uint8Array (2**24).toLocaleString();" },
    { "TypedArraysKeptUntilTheCap", "var kept = []; for (;;) kept.push (new Float64Array (2**21));" },
    // True arrays below the bounds, walked by built-ins that hear no limit.
    { "SortOfAFilledArray", "var a = new Array (8e6); for (var i = 0; i < a.length; ++i) a[i] = (i * 7919) % 1e6; a.sort();" },
    { "ToLocaleStringOfAFilledArray", "new Array (8e6).fill (1/3).toLocaleString();" },
    // Text methods that walk V8's longest texts in one step.
    { "UpperCaseOfTheLongestText", "'x'.repeat (2**29 - 24).toUpperCase();" },
    { "TrimOfTheLongestText", "(' '.repeat (2**29 - 25) + 'x').trim();" },
    { "NormalizeOfALongTwoByteText", "'\\u1234'.repeat (2**28).normalize ('NFD');" },
    { "IncludesOfALongPart", "'a'.repeat (2**29 - 24).includes ('a'.repeat (2**24) + 'b');" },
    { "ReplaceInTheLongestText", "'x'.repeat (2**29 - 24).replace ('y', 'z');" },
    { "EncodeUriOfALongText", "encodeURIComponent ('\\u1234'.repeat (2**28));" },
    { "MatchAllOfEveryCharacter", "for (var m of 'x'.repeat (2**28).matchAll (/x/g)) {}" },
    { "ExecOverAHugeText", "/x$/.exec ('x'.repeat (2**28));" },
    { "StringRawOfAHugeLength", "String.raw ({ raw: { length: 2**32 - 1 } });" },
    // JSON.stringify writes its text in one step.
    { "StringifyOfTheLongestText", "JSON.stringify ('x'.repeat (2**29 - 24));" },
    { "StringifyOfALongTextOfEscapes", "JSON.stringify ('\\n'.repeat (2**28));" },
    { "StringifyOfASharedTextAgainAndAgain", "JSON.stringify (new Array (1e4).fill ({ t: 'x'.repeat (2**20) }));" },
    { "StringifyOfAValueGrownByAGetter", "var o = { get t () { return 'x'.repeat (2**28); } }; JSON.stringify ([o, o, o]);" },
    // What a call of the program is handed is converted in one step.
    { "TheLongestTextHandedToTheProgram", "log ('x'.repeat (2**29 - 24));" },
    { "AHugeObjectHandedToTheProgram", "log (new Array (1e4).fill ({ t: 'x'.repeat (2**20) }));" },
    // Maps, sets and objects grown without end.
    { "MapWithoutEnd", "var m = new Map(); for (var i = 0; ; ++i) m.set (i, i);" },
    { "SetOfHugeTextsWithoutEnd", "var s = new Set(); for (var i = 0; ; ++i) s.add ('x'.repeat (2**20) + i);" },
    { "ObjectWithoutEnd", "var o = {}; for (var i = 0; ; ++i) o['k' + i] = i;" },
};

INSTANTIATE_TEST_SUITE_P (HostileScripts, HostileAllocationTest, ::testing::ValuesIn (hostileAllocations),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace hostile_scripts_test
