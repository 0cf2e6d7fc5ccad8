/*
 * Checks how arguments given by a script are read in C++ as texts, numbers, 32-bit integers, flags
 * and lists. The fixture installs a function named probe, calls it from a script and keeps what
 * arrives, and the tests then apply the readers of script_arguments to that array. The last test
 * looks at the step before: which objects and arrays reach the function at all, and which make the
 * call throw in the script.
 */
#include "base/vice/JsonFromOutside.h"
#include "maquillage/scripting/ScriptArguments.h"
#include "tests/maquillage/scripting/ScriptFixture.h"

#include <cmath>

namespace script_arguments_test
{

using namespace maquillage::script_arguments;

/** Arguments as a script passes them: each case reads what JavaScript's own coercions give. */
class ScriptArgumentsTest : public script_fixture::ScriptFixture
{
protected:
    // The arguments of the latest probe call; it is filled while evaluate runs, so read it after
    // call has returned.
    juce::Array<juce::var> received;

    // Takes the arguments as JavaScript source, so "'a', undefined" makes two of them and a text
    // needs its own quotes.
    void call (const juce::String& argumentList)
    {
        addFunctionAndReload ("probe", [this] (const juce::Array<juce::var>& arguments) {
            received = arguments;
            return juce::var();
        });
        evaluate ("probe(" + argumentList + ")");
    }
};

TEST_F (ScriptArgumentsTest, CoercesAsJavaScriptDoes)
{
    struct Case
    {
        const char* argument;
        const char* text;
        double number;
        int int32;
        bool flag;
    };

    const double nan = std::nan ("");
    // The integers wrap modulo 2^32 as in JavaScript: 4294967298 is 2^32 + 2 and gives 2, while
    // NaN and Infinity give 0. The flag of a text depends on its length alone, so 'false' is true.
    // '0x1p3', '-0x10' and 'inf' are forms a C number parser may accept but JavaScript does not,
    // hence NaN.
    const Case cases[] = {
        { "undefined", "undefined", nan, 0, false },
        { "null", "null", 0.0, 0, false },
        { "12", "12", 12.0, 12, true },
        { "2.9", "2.9", 2.9, 2, true },
        { "-2.9", "-2.9", -2.9, -2, true },
        { "4294967298", "4294967298", 4294967298.0, 2, true },
        { "'false'", "false", nan, 0, true },
        { "''", "", 0.0, 0, false },
        { "' 7 '", " 7 ", 7.0, 7, true },
        { "'0x10'", "0x10", 16.0, 16, true },
        { "'0x1p3'", "0x1p3", nan, 0, true },
        { "'-0x10'", "-0x10", nan, 0, true },
        { "'1e3'", "1e3", 1000.0, 1000, true },
        { "'inf'", "inf", nan, 0, true },
        { "'Infinity'", "Infinity", INFINITY, 0, true },
        { "0.1", "0.1", 0.1, 0, true },
        { "true", "true", 1.0, 1, true },
        { "[1, 2]", "1,2", nan, 0, true },
        { "{ a: 1 }", "[object Object]", nan, 0, true },
        { "'caf\\u00e9\\nline'", "caf\xc3\xa9\nline", nan, 0, true },
    };

    for (auto& c : cases)
    {
        call (c.argument);
        ASSERT_EQ (1, received.size()) << c.argument;
        // The full name is needed: the variable being declared already hides the function text in
        // its own initialiser.
        auto text = maquillage::script_arguments::text (received, 0);
        EXPECT_EQ (juce::String::fromUTF8 (c.text), text) << c.argument;
        auto value = number (received, 0);
        // NaN is unequal to itself, so a plain comparison would fail for the cases that expect it.
        EXPECT_TRUE (std::isnan (c.number) ? std::isnan (value) : value == c.number) << c.argument;
        EXPECT_EQ (c.int32, int32 (received, 0)) << c.argument;
        EXPECT_EQ (c.flag, flag (received, 0)) << c.argument;
    }
}

TEST_F (ScriptArgumentsTest, MissingArgumentsReadAsUndefined)
{
    // Index 1 was passed as undefined and index 5 lies past the end; the readers must treat both
    // alike.
    call ("'a', undefined");

    EXPECT_FALSE (isAbsent (received, 0));
    EXPECT_TRUE (isAbsent (received, 1));
    EXPECT_TRUE (isAbsent (received, 5));
    EXPECT_EQ ("undefined", text (received, 5));
    EXPECT_TRUE (std::isnan (number (received, 5)));
    EXPECT_FALSE (flag (received, 5));
}

TEST_F (ScriptArgumentsTest, ListsTakeOneIdOrAnArray)
{
    call ("['a', 'missing', 3]");
    EXPECT_EQ (juce::StringArray ({ "a", "missing", "3" }), textList (received, 0));

    // A single value that is no array becomes a list of one.
    call ("'one'");
    EXPECT_EQ (juce::StringArray ({ "one" }), textList (received, 0));
}

// An object or array reaches the program as its JSON, read as any JSON from outside: what would take
// the toolkit's recursive parser past the end of the stack, or what no text of the program can
// hold, is refused with a RangeError before the function is called.
TEST_F (ScriptArgumentsTest, ObjectsArriveWithTheirTypesOrAreRefusedWhole)
{
    // The number's size and form choose its type: 5000000000 is above the int limit of 2147483647
    // and arrives as an int64, 0.5 as a double.
    call ("{ count: 3, big: 5000000000, part: 0.5, name: 'n', on: true, none: null, list: [1, 'two'] }");
    const auto object = received[0];
    EXPECT_TRUE (object["count"].isInt());
    EXPECT_TRUE (object["big"].isInt64());
    EXPECT_TRUE (object["part"].isDouble());
    EXPECT_EQ ("n", object["name"].toString());
    EXPECT_TRUE (object["on"].isBool());
    EXPECT_TRUE (object["none"].isVoid());
    EXPECT_EQ (juce::var (juce::Array<juce::var> { 1, "two" }), object["list"]);

    // Builds the nested array inside the script: nested (3) parses "[[[]]]", three levels deep.
    const auto nested = [] (int levels) { return "JSON.parse ('['.repeat (" + juce::String (levels) + ") + ']'.repeat (" + juce::String (levels) + "))"; };
    struct Case
    {
        juce::String argument, outcome;
    };
    // The first two cases stand on either side of the limit: maxDepth levels still pass and one
    // more is refused. The texts with a null character or half a surrogate pair are refused as
    // well.
    const Case cases[] = {
        { nested (vice::JsonFromOutside::maxDepth), "called" },
        { nested (vice::JsonFromOutside::maxDepth + 1), "RangeError" },
        { nested (2000), "RangeError" },
        { "{ name: 'a\\0b' }", "RangeError" },
        { "['\\ud800']", "RangeError" },
        { "new Date (0)", "called" }, // its JSON is a text: no object reaches the program
    };

    addFunctionAndReload ("probe", [] (const juce::Array<juce::var>&) { return juce::var(); });

    // The script answers "called" when probe returned, or else the name of the error it caught, so
    // a refusal of the wrong kind fails too.
    for (const auto& c : cases)
        EXPECT_EQ (c.outcome, evaluate ("try { probe (" + c.argument + "); 'called'; } catch (error) { error.name; }")) << c.argument;
}

} // namespace script_arguments_test
