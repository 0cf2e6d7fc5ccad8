/*
 * Checks how pack descriptions are read and written as JSON: which bytes parse accepts, what the
 * typed getters return for fields of another kind, and that text from toText goes back through
 * parse with its values unchanged. parse takes a pointer and a length and gives an empty optional
 * on refusal; the getters then work on the value it returned, so each test asserts that there is
 * one before using it.
 */
#include "engine/packs/PackJson.h"

#include <gtest/gtest.h>

namespace pack_tests
{

using marlowfen_engine::PackJson;

namespace
{
// Passes the length along, so a zero byte inside the text reaches the parser instead of ending it.
std::optional<juce::var> parseBytes (const std::string& bytes)
{
    return PackJson::parse (bytes.data(), bytes.size());
}

// A depth of 2 gives "[[]]".
std::string nested (int depth)
{
    return std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']');
}
} // namespace

// What hand edits, damaged downloads and hostile packs put into description files.
TEST (PackJson, OnlyStrictBoundedJsonIsRead)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool accepted;
    };

    // Several cases sit in pairs around a limit: 18 whole digits pass and 20 fail, 64 levels pass
    // and 65 fail. The zero-byte case gives its length, 8, because a plain literal would be cut
    // after the 7 characters before the zero. The deepest nesting would exhaust the stack of a
    // parser that recursed without a bound.
    const Case cases[] = {
        { "an object", R"({"name":"Drums","bpm":120.5,"user":1,"sessions":["8x8.json"]})", true },
        { "an array", "[1, -2.5e3, true, null]", true },
        { "a byte-order mark", "\xEF\xBB\xBF{}", true },
        { "white space around", " \n\t{ } \r\n", true },
        { "junk after the value", R"({"name":"a"} trailing)", false },
        { "a second value", "{}{}", false },
        { "junk before the value", "x{}", false },
        { "a bare number", "12", false },
        { "a bare string", "\"text\"", false },
        { "empty", "", false },
        { "NaN", R"({"bpm":NaN})", false },
        { "Infinity", R"({"bpm":Infinity})", false },
        { "a trailing comma", R"({"a":1,})", false },
        { "a missing colon", R"({"a" 1})", false },
        { "single quotes", R"({'a':1})", false },
        { "a comment", "{/* c */}", false },
        { "a leading zero", R"({"a":012})", false },
        { "a bare minus", R"({"a":-})", false },
        { "eighteen digits", R"({"a":-999999999999999999.5})", true },
        { "a whole part past 64 bits", R"({"a":-99999999999999999999})", false },
        { "a whole part past 64 bits before a fraction", R"({"a":99999999999999999999.5e2})", false },
        { "a four-digit exponent", R"({"a":2e-1234})", true },
        { "an exponent past an int", R"({"a":[2,2e9999199999]})", false },
        { "an unterminated string", R"({"a":"b})", false },
        { "a raw control character in a string", "{\"a\":\"b\x01\"}", false },
        { "an escaped zero", R"({"a":"b\u0000c"})", false },
        { "a lone surrogate escape", R"({"a":"\ud800"})", false },
        { "a bad escape", R"({"a":"\q"})", false },
        { "an overlong slash", "{\"a\":\"\xC0\xAF\"}", false },
        { "an overlong zero", "{\"a\":\"\xC0\x80\"}", false },
        { "a cut sequence", "{\"a\":\"\xE2\x82\"}", false },
        { "an encoded surrogate", "{\"a\":\"\xED\xA0\x80\"}", false },
        { "a zero byte", std::string ("{\"a\":1}\0", 8), false },
        { "64 levels", nested (64), true },
        { "65 levels", nested (65), false },
        { "a hundred thousand levels", nested (100000), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseBytes (c.bytes).has_value(), c.accepted) << c.what;

    // One byte over the limit. The temporary string lives until the whole expression ends, so the
    // pointer stays valid during the call.
    EXPECT_FALSE (PackJson::parse (std::string (PackJson::maxBytes + 1, ' ').data(), PackJson::maxBytes + 1).has_value());
}

TEST (PackJson, FieldsOfTheWrongKindReadAsTheirDefaults)
{
    // 1e999 is accepted by the parser although it overflows a double; the getters have to deal
    // with it.
    const auto object = parseBytes (R"({"text":"a","number":2.5,"huge":1e999,"big":1e20,"yes":true,"one":1,"list":[1],"obj":{}})");
    ASSERT_TRUE (object.has_value());

    EXPECT_EQ (PackJson::getString (*object, "text"), "a");
    // A number is not turned into text; the caller's default comes back.
    EXPECT_EQ (PackJson::getString (*object, "number", "x"), "x");
    EXPECT_EQ (PackJson::getNumber (*object, "number"), 2.5);
    EXPECT_EQ (PackJson::getNumber (*object, "text", 7.0), 7.0);
    EXPECT_EQ (PackJson::getNumber (*object, "huge", 7.0), 7.0);   // an infinity is no number
    EXPECT_EQ (PackJson::getInt (*object, "big", -1), -1);          // nor one past the int range
    // The fraction is dropped: 2.5 reads as 2.
    EXPECT_EQ (PackJson::getInt (*object, "number"), 2);
    EXPECT_TRUE (PackJson::getBool (*object, "yes"));
    EXPECT_TRUE (PackJson::getBool (*object, "one"));
    // A number other than 1 reads as false here, even though the default passed is true.
    EXPECT_FALSE (PackJson::getBool (*object, "number", true));
    EXPECT_EQ (PackJson::getArray (*object, "list").size(), 1);
    // An object is not taken for a list; like a missing field, it gives an empty array, so callers
    // can loop without a check.
    EXPECT_TRUE (PackJson::getArray (*object, "obj").isEmpty());
    EXPECT_TRUE (PackJson::getArray (*object, "missing").isEmpty());
    EXPECT_EQ (PackJson::getString (juce::var ("not an object"), "text", "d"), "d");
}

} // namespace pack_tests

namespace pack_tests
{

// What the pack writer stores reads back the same: texts with any characters (beyond the basic
// plane, control characters) and numbers of any size.
TEST (PackJson, WrittenTextReadsBackTheSame)
{
    auto* object = new juce::DynamicObject();
    // The var takes a counted reference to the object, so the raw pointer is good for as long as
    // value lives.
    juce::var value (object);
    // Mixes a four-byte character, quotes, a backslash, an accented letter and control character
    // 7. The reader refuses raw control characters, so the writer has to escape that one.
    object->setProperty ("name", juce::String::fromUTF8 ("Kick \xf0\x9f\xa5\x81 \"big\" \\ \xc3\xa9") + juce::String::charToString (7));
    object->setProperty ("bpm", 1.0e300);
    object->setProperty ("small", -2.5e-7);
    // 2 to the power 40 does not fit 32 bits, but a double holds it exactly, so the comparison
    // below can be exact.
    object->setProperty ("count", (juce::int64) 1 << 40);
    object->setProperty ("list", juce::Array<juce::var> { true, juce::var(), 0.1 });
    // Twenty whole digits in their shortest plain form are more than the reader takes.
    const juce::var wide[] = { 1.2345678901234567e19, -9.87654321e19, 1.0e18, (juce::int64) 1 << 62, -((juce::int64) 1 << 62) };
    // The first two values have twenty whole digits, so the writer must choose a form the reader
    // accepts, such as one with an exponent. The powers of two are stored as 64-bit integers and
    // are also exact as doubles.
    object->setProperty ("wide", juce::Array<juce::var> (wide, (int) std::size (wide)));

    const auto text = PackJson::toText (value).toStdString();
    const auto read = PackJson::parse (text.data(), text.size());
    ASSERT_TRUE (read.has_value()) << text;
    EXPECT_EQ (PackJson::getString (*read, "name"), object->getProperty ("name").toString());
    EXPECT_EQ (PackJson::getNumber (*read, "bpm"), 1.0e300);
    EXPECT_EQ (PackJson::getNumber (*read, "small"), -2.5e-7);
    EXPECT_EQ (PackJson::getNumber (*read, "count"), (double) ((juce::int64) 1 << 40));
    // The null in the middle counts as an element and must not be dropped.
    EXPECT_EQ (PackJson::getArray (*read, "list").size(), 3);
    const auto wideRead = PackJson::getArray (*read, "wide");
    ASSERT_EQ (wideRead.size(), (int) std::size (wide));
    // Compared without a tolerance: the text must carry enough digits to give back the very same
    // double.
    for (int i = 0; i < wideRead.size(); ++i)
        EXPECT_EQ ((double) wideRead[i], (double) wide[i]) << text;
}

} // namespace pack_tests
