/*
 * Exercises the built-in value types through their text forms, ordering, domains, number
 * conversion, states and formatters, and the sharing of streams between copies. A type is a single
 * shared instance that works on a separate ValueData, so the tests go either through lube::Value,
 * which knows its type, or through Payload, which pairs a chosen type with raw data. Text takes
 * one path throughout: a ValueTextStream supplies tokens, fromText() fills the data, and toText()
 * writes it back for a second reading. Many tests are tables of cases with one loop, where a new
 * case is one more row.
 */
#include "lube/model/BoolType.h"
#include "lube/model/DoubleType.h"
#include "lube/model/FloatType.h"
#include "lube/model/IdType.h"
#include "lube/model/IndexType.h"
#include "lube/model/InputStreamType.h"
#include "lube/model/Int16Type.h"
#include "lube/model/Int32Type.h"
#include "lube/model/Int64Type.h"
#include "lube/model/Int8Type.h"
#include "lube/model/StringType.h"
#include "lube/model/Uint16Type.h"
#include "lube/model/Uint32Type.h"
#include "lube/model/Uint64Type.h"
#include "lube/model/Uint8Type.h"
#include "lube/model/UndefinedType.h"
#include "lube/model/Value.h"
#include "tests/lube/model/ValueTextStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace builtin_types_test
{

/** A payload of one type that releases itself. */
struct Payload
{
    explicit Payload (const lube::Type& t) : type (t) {}
    // The data starts out empty and the type then copies into it, source first, target second.
    // Copying the member directly would bypass the type, and both payloads would then destroy the
    // same content.
    Payload (const Payload& other) : type (other.type) { type.copy (other.data, data); }
    ~Payload() { type.destroy (data); }

    /** Reads the whole text: one value and nothing after it. */
    bool read (const juce::String& text)
    {
        lube_model_test::ValueTextStream stream (text);
        // Looking at the next token comes second, since fromText() has to consume the value first.
        // A false result does not mean untouched data: a value may have been stored before the
        // trailing text was found.
        return type.fromText (data, stream.tokens) && stream.peek() == lube::ValueScanner::endOfInput;
    }

    juce::String write() const { return type.toText (data); }

    // Being a reference, this also rules out assignment between payloads, so data cannot end up
    // under a type that did not fill it. The type has to outlive the payload, which the shared
    // instances do.
    const lube::Type& type;
    lube::ValueData data;
};

/** A text, whether the type reads it as a complete value, and what the type then writes. */
struct TextCase
{
    const lube::Type* type;
    const char* text;
    bool accepted;
    // Empty in the refused rows, where it is not looked at.
    const char* written;
};

// These short names keep the table rows readable. The table is filled during static
// initialisation, so getInstance() has to work that early, normally before main().
const lube::Type* int8()   { return &lube::Int8Type::getInstance(); }
const lube::Type* uint8()  { return &lube::Uint8Type::getInstance(); }
const lube::Type* int16()  { return &lube::Int16Type::getInstance(); }
const lube::Type* uint16() { return &lube::Uint16Type::getInstance(); }
const lube::Type* int32()  { return &lube::Int32Type::getInstance(); }
const lube::Type* uint32() { return &lube::Uint32Type::getInstance(); }
const lube::Type* int64()  { return &lube::Int64Type::getInstance(); }
const lube::Type* uint64() { return &lube::Uint64Type::getInstance(); }
const lube::Type* float32() { return &lube::FloatType::getInstance(); }
const lube::Type* float64() { return &lube::DoubleType::getInstance(); }
const lube::Type* boolean() { return &lube::BoolType::getInstance(); }
const lube::Type* id()     { return &lube::IdType::getInstance(); }
const lube::Type* index()  { return &lube::IndexType::getInstance(); }
const lube::Type* text()   { return &lube::StringType::getInstance(); }
const lube::Type* undefined() { return &lube::UndefinedType::getInstance(); }

// Some rows hold less obvious rules. A float writes a whole number with a fraction, "1." as "1.0",
// while a double drops it, "-2." as "-2"; negative zero stays "-0.0" in both, because "-0" is no
// integer token. The long float text is the largest finite float, and 10 to the power of 39 is
// beyond it. Identifiers are unsigned, up to 2^64 - 1, indexes signed, up to 2^63 - 1. Reading a
// quoted text trims its ends and turns a line break into a space, so such a text comes back
// changed.
const TextCase textCases[] = {
    // Integers: the decimal integer token only, within the type's range.
    { int8(), "0", true, "0" }, { int8(), "-128", true, "-128" }, { int8(), "127", true, "127" },
    { int8(), "128", false, "" }, { int8(), "-129", false, "" }, { int8(), "300", false, "" },
    { int8(), "0x1F", false, "" }, { int8(), "1.5", false, "" }, { int8(), "abc", false, "" },
    { int8(), "", false, "" }, { int8(), "-0", false, "" }, { int8(), "007", false, "" }, { int8(), "+1", false, "" },
    { uint8(), "255", true, "255" }, { uint8(), "256", false, "" }, { uint8(), "-1", false, "" },
    { int16(), "-32768", true, "-32768" }, { int16(), "32767", true, "32767" }, { int16(), "32768", false, "" },
    { uint16(), "65535", true, "65535" }, { uint16(), "65536", false, "" },
    { int32(), "-2147483648", true, "-2147483648" }, { int32(), "2147483647", true, "2147483647" },
    { int32(), "2147483648", false, "" }, { int32(), "0x1F", false, "" }, { int32(), " 42 ", true, "42" },
    { uint32(), "4294967295", true, "4294967295" }, { uint32(), "4294967296", false, "" },
    { int64(), "-9223372036854775808", true, "-9223372036854775808" },
    { int64(), "9223372036854775807", true, "9223372036854775807" },
    { int64(), "9223372036854775808", false, "" }, { int64(), "5000000000", true, "5000000000" },
    { int64(), "99999999999999999999999", false, "" },
    { uint64(), "18446744073709551615", true, "18446744073709551615" },
    { uint64(), "18446744073709551616", false, "" }, { uint64(), "-1", false, "" },
    // Floats: the real token only; doubles also take integers, read as the number they write.
    { float32(), "1", false, "" }, { float32(), "0.5", true, "0.5" }, { float32(), "1.", true, "1.0" },
    { float32(), "0.1", true, "0.1" }, { float32(), "-0.0", true, "-0.0" },
    { float32(), "340282346638528859811704183484516925440.0", true, "340282346638528859811704183484516925440.0" },
    { float32(), "1000000000000000000000000000000000000000.0", false, "" },
    { float32(), "1e3", false, "" }, { float32(), "nan", false, "" }, { float32(), ".5", false, "" },
    { float64(), "1", true, "1" }, { float64(), "5000000000", true, "5000000000" }, { float64(), "1.5", true, "1.5" },
    { float64(), "0.1", true, "0.1" }, { float64(), "-0.0", true, "-0.0" }, { float64(), "-2.", true, "-2" },
    { float64(), "1e3", false, "" }, { float64(), "0x10", false, "" }, { float64(), "inf", false, "" },
    { float64(), "-", false, "" }, { float64(), "1,5", false, "" },
    // Booleans: the two keywords.
    { boolean(), "true", true, "true" }, { boolean(), "false", true, "false" },
    { boolean(), "True", false, "" }, { boolean(), "1", false, "" }, { boolean(), "truer", false, "" },
    // Identifiers and indexes: a mark and an integer.
    { id(), "@42", true, "@42" }, { id(), "@ 0", true, "@0" },
    { id(), "@18446744073709551615", true, "@18446744073709551615" }, { id(), "@-1", false, "" },
    { id(), "42", false, "" }, { id(), "@x", false, "" }, { id(), "#42", false, "" },
    { index(), "#-3", true, "#-3" }, { index(), "#-1", true, "#-1" }, { index(), "#x", false, "" },
    { index(), "#9223372036854775808", false, "" },
    // Texts: a bare word, or a quoted text; keywords and anything else are quoted when written.
    { text(), "abc", true, "abc" }, { text(), "x1y2", true, "x1y2" }, { text(), "\"a b\"", true, "\"a b\"" },
    { text(), "\"true\"", true, "\"true\"" }, { text(), "true", false, "" }, { text(), "\"\"", true, "\"\"" },
    { text(), "\"ms\"", true, "\"ms\"" }, { text(), "\"12\"", true, "\"12\"" }, { text(), "12", false, "" },
    { text(), "\"a\\\"b\\\\\"", true, "\"a\\\"b\\\\\"" }, { text(), "\"  padded  \"", true, "padded" },
    { text(), "\"line\nbreak\"", true, "\"line break\"" }, { text(), "a_b", false, "" },
    { text(), "\"open", false, "" }, { text(), "\"caf\xc3\xa9\"", true, "\"caf\xc3\xa9\"" },
    // The undefined value is never read.
    { undefined(), "?", false, "" }, { undefined(), "", false, "" },
};

} // namespace builtin_types_test

TEST (BuiltinTypes, TextFormsParsePrintAndRoundTrip)
{
    for (const auto& c : builtin_types_test::textCases)
    {
        // The table holds UTF-8 bytes; juce::String takes a plain char pointer as ASCII, which
        // would not do for the accented row.
        const auto input = juce::String (juce::CharPointer_UTF8 (c.text));
        builtin_types_test::Payload first (*c.type);
        // An assertion, because the steps below need a value that was really read; a mismatch ends
        // the whole test.
        ASSERT_EQ (first.read (input), c.accepted) << c.text;

        if (! c.accepted)
            continue;

        const auto written = first.write();
        EXPECT_EQ (written, juce::String (juce::CharPointer_UTF8 (c.written))) << c.text;

        // The written form has to be stable: "1." is written as "1.0", and "1.0" must read and
        // write as itself.
        builtin_types_test::Payload second (*c.type);
        ASSERT_TRUE (second.read (written)) << written;
        EXPECT_EQ (c.type->compare (first.data, second.data), 0) << written;
        // Compares the text as well, since compare() treats 0.0 and -0.0 as equal and would miss a
        // lost sign.
        EXPECT_EQ (second.write(), written);
    }
}

TEST (BuiltinTypes, RefusedTokensAreLeftUnlessTheyWereNumbersOutOfRange)
{
    struct Case { const lube::Type* type; const char* text; int nextToken; };
    // nextToken is what the scanner offers after the refusal. A token of the wrong kind is still
    // there; a number of the right kind is consumed before its range is checked, so nothing
    // follows "300".
    const Case cases[] = {
        { builtin_types_test::int32(), "0x1F", lube::ValueScanner::hexInteger },
        { builtin_types_test::int32(), "1.5", lube::ValueScanner::real },
        { builtin_types_test::float32(), "1", lube::ValueScanner::integer },
        { builtin_types_test::text(), "true", lube::ValueScanner::trueWord },
        { builtin_types_test::int8(), "300", lube::ValueScanner::endOfInput },  // read, then refused
        { builtin_types_test::index(), "#x", lube::ValueScanner::identifier },   // the mark stays read
    };

    for (const auto& c : cases)
    {
        builtin_types_test::Payload payload (*c.type);
        payload.data.set<std::int32_t> (77); // any earlier content must survive a refusal
        const auto before = payload.data;

        lube_model_test::ValueTextStream stream (c.text);
        EXPECT_FALSE (c.type->fromText (payload.data, stream.tokens)) << c.text;
        EXPECT_EQ (stream.peek(), c.nextToken) << c.text;
        EXPECT_EQ (payload.data.kind, before.kind) << c.text;
        EXPECT_EQ (payload.data.get<std::int32_t>(), 77) << c.text;
        // The type did not store this 77, so it is cleared here, before the payload's destructor
        // hands the data to type.destroy().
        payload.data.clear();
    }
}

TEST (BuiltinTypes, EveryFiniteFloatingPointNumberRoundTrips)
{
    std::mt19937_64 random (12345);
    // The edges of the format: both zeros, the smallest subnormal (5e-324), the smallest normal
    // and the largest double. The last literal is 2^53 + 1, which no double can hold; it becomes
    // 9007199254740992.
    const double specials[] = { 0.0, -0.0, 1.0, -1.0, 0.1, 1e300, -1e-300, 5e-324, 1.7976931348623157e308,
                                2.2250738585072014e-308, 123456789.125, 9007199254740993.0 };

    const auto check = [] (const lube::Type& type, auto number)
    {
        builtin_types_test::Payload written (type), read (type);
        // set() goes by the C++ type of the number, so the caller has to pair a double with
        // DoubleType and a float with FloatType.
        written.data.set (number);
        const auto text = written.write();
        // Inside a lambda this assertion leaves only the lambda, so the remaining numbers are
        // still tried.
        ASSERT_TRUE (read.read (text)) << text;
        // Bytes are compared, not values, because == would accept 0.0 in place of -0.0.
        EXPECT_EQ (std::memcmp (written.data.bytes, read.data.bytes, sizeof (number)), 0) << text;
    };

    for (double number : specials)
    {
        check (lube::DoubleType::getInstance(), number);

        // Numbers beyond the float range, such as 1e300, are left out here. Tiny ones stay in as
        // zeros: 5e-324 becomes 0.0 and -1e-300 becomes -0.0.
        if (std::isfinite ((float) number))
            check (lube::FloatType::getInstance(), (float) number);
    }

    for (int i = 0; i < 2000; ++i)
    {
        // Random bits spread the numbers over all exponents, which a uniform range would not. The
        // double takes all eight bytes and the float the first four, so one draw serves both
        // types.
        const auto bits = random();
        double d;
        float f;
        std::memcpy (&d, &bits, sizeof (d));
        std::memcpy (&f, &bits, sizeof (f));

        if (std::isfinite (d))
            check (lube::DoubleType::getInstance(), d);

        // About one float pattern in 256 is infinite or NaN, against one double in 2048, so nearly
        // all of the 2000 draws are used.
        if (std::isfinite (f))
            check (lube::FloatType::getInstance(), f);
    }
}

TEST (BuiltinTypes, NonFiniteNumbersAreWrittenButNeverRead)
{
    struct Case { double number; const char* text; };
    const Case cases[] = {
        { std::numeric_limits<double>::quiet_NaN(), "nan" },
        { std::numeric_limits<double>::infinity(), "inf" },
        { -std::numeric_limits<double>::infinity(), "-inf" },
    };

    for (const auto& c : cases)
    {
        // The temporary Value lives until the end of the full expression, long enough for toText()
        // to use its data.
        EXPECT_EQ (juce::String (c.text), lube::DoubleType::getInstance().toText (lube::Value (c.number).getData()));
        builtin_types_test::Payload payload (lube::DoubleType::getInstance());
        EXPECT_FALSE (payload.read (c.text));
    }
}

TEST (BuiltinTypes, OrderIsAStrictWeakOrderingWithNaNsFirst)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // Rules out comparing by subtraction: 2147483647 - (-1) does not fit into 32 bits and could
    // come out negative.
    EXPECT_GT (lube::Value (std::int32_t (2147483647)).compare (lube::Value (std::int32_t (-1))), 0);
    EXPECT_LT (lube::Value (std::int32_t (-2147483647 - 1)).compare (lube::Value (std::int32_t (1))), 0);
    // 2^63 has its top bit set and would count as negative, below 1, if compared as a signed
    // number.
    EXPECT_LT (lube::Value (std::uint64_t (1)).compare (lube::Value (std::uint64_t (1) << 63)), 0);
    EXPECT_LT (lube::Value (std::int8_t (-128)).compare (lube::Value (std::int8_t (127))), 0);
    EXPECT_GT (lube::Value (true).compare (lube::Value (false)), 0);

    // With the plain < operator a NaN is neither below nor above any number, which breaks sorting.
    // Here it has a fixed place, below even minus infinity, and two NaNs are equal whatever their
    // sign.
    EXPECT_LT (lube::Value ((float) nan).compare (lube::Value (-(float) inf)), 0);
    EXPECT_EQ (lube::Value ((float) nan).compare (lube::Value ((float) nan)), 0);
    EXPECT_LT (lube::Value (nan).compare (lube::Value (3.0)), 0);
    EXPECT_GT (lube::Value (3.0).compare (lube::Value (nan)), 0);
    EXPECT_EQ (lube::Value (nan).compare (lube::Value (-nan)), 0);
    // Equal in order although their text forms differ, so an equal comparison does not promise
    // equal text.
    EXPECT_EQ (lube::Value (0.0).compare (lube::Value (-0.0)), 0);
}

TEST (BuiltinTypes, DisplayTextsOfNumbersInAndOutOfTheirDomain)
{
    struct Case { lube::Value value; const char* shown; };
    // Real numbers show three decimals. -1.0625 is exact in binary and lies halfway between two
    // results; it goes away from zero, to -1.063. NaN and infinity show as nothing here, unlike
    // toText(), which writes "nan" and "inf".
    const Case cases[] = {
        { lube::Value (std::uint8_t (0)), "0" },
        { lube::Value (std::uint8_t (1)), "1" },
        { lube::Value (std::uint8_t (255)), "255" },
        { lube::Value (std::int8_t (-128)), "-128" },
        { lube::Value (std::int8_t (127)), "127" },
        { lube::Value (std::int64_t (std::numeric_limits<std::int64_t>::max())), "9223372036854775807" },
        { lube::Value (std::uint64_t (std::numeric_limits<std::uint64_t>::max())), "18446744073709551615" },
        { lube::Value (0.5f), "0.500" },
        { lube::Value (-1.0625), "-1.063" },
        { lube::Value (std::numeric_limits<float>::quiet_NaN()), "" },
        { lube::Value (std::numeric_limits<double>::infinity()), "" },
        { lube::Value (true), "true" },
    };

    for (const auto& c : cases)
    {
        const auto* type = c.value.getType();
        EXPECT_TRUE (type->isPrettyPrintable());
        EXPECT_EQ (type->prettyPrint (c.value.getData()), c.shown) << c.shown;
    }

    // Empty data is enough, because the undefined value has one fixed text.
    EXPECT_EQ (lube::UndefinedType::getInstance().prettyPrint ({}), "?");
}

TEST (BuiltinTypes, DomainsAreTheTypesOwnClosedLimits)
{
    struct Case { lube::Value value; double low, high; };
    // The limits are doubles, so the upper one of the 64-bit row is rounded: 9223372036854775807.0
    // is stored as 2^63, one more than the type can hold.
    const Case cases[] = {
        { lube::Value (std::int8_t (0)), -128.0, 127.0 },
        { lube::Value (std::uint16_t (0)), 0.0, 65535.0 },
        { lube::Value (std::int64_t (0)), -9223372036854775808.0, 9223372036854775807.0 },
        { lube::Value (0.0f), -3.4028234663852886e+38, 3.4028234663852886e+38 },
    };

    for (const auto& c : cases)
    {
        auto value = c.value;
        const auto domain = value.getDomain();
        EXPECT_FALSE (domain.left.open);
        EXPECT_FALSE (domain.right.open);
        EXPECT_EQ (domain.left.value, c.low);
        EXPECT_EQ (domain.right.value, c.high);
    }

    lube::Value text (juce::String ("x"));
    // A text has no numeric range; its domain is the interval from 0 to 0 with both ends open,
    // which contains nothing.
    EXPECT_EQ (text.getDomain().serialize(), "]0, 0[");
}

TEST (BuiltinTypes, NumbersAreStoredTruncatedOrRefusedNeverWrapped)
{
    struct Case { lube::Value value; double number; bool accepted; double stored; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The fraction is cut off towards zero before the range counts: 127.9 becomes 127 and -128.9
    // becomes -128, both accepted, and -0.5 becomes 0 even for an unsigned type. The 64-bit rows
    // sit at the edge of what doubles can tell apart: 2^63 and 2^64 are refused, while
    // 18446744073709549568, which is 2^64 - 2048 and the nearest double below 2^64, is stored.
    const Case cases[] = {
        { lube::Value (std::int8_t (1)), 127.9, true, 127.0 },
        { lube::Value (std::int8_t (1)), -128.9, true, -128.0 },
        { lube::Value (std::int8_t (1)), 300.0, false, 1.0 },
        { lube::Value (std::int8_t (1)), 1e300, false, 1.0 },
        { lube::Value (std::int8_t (1)), nan, false, 1.0 },
        { lube::Value (std::uint8_t (1)), -0.5, true, 0.0 },
        { lube::Value (std::uint8_t (1)), -1.0, false, 1.0 },
        { lube::Value (std::int64_t (1)), -9223372036854775808.0, true, -9223372036854775808.0 },
        { lube::Value (std::int64_t (1)), 9223372036854775808.0, false, 1.0 },
        { lube::Value (std::uint64_t (1)), 18446744073709549568.0, true, 18446744073709549568.0 },
        { lube::Value (std::uint64_t (1)), 18446744073709551616.0, false, 1.0 },
        { lube::Value (1.0f), 1e39, false, 1.0 },
        { lube::Value (1.0f), 0.25, true, 0.25 },
        { lube::Value (1.0), -1e308, true, -1e308 },
        { lube::Value (1.0), nan, false, 1.0 },
    };

    for (const auto& c : cases)
    {
        // Works on a copy, since the rows are const and setNumber() changes the value.
        auto value = c.value;
        EXPECT_EQ (value.setNumber (c.number), c.accepted) << c.number;
        // After a refusal this is the number the row started with, so a failed call leaves the
        // value as it was.
        EXPECT_EQ (value.getNumber(), c.stored) << c.number;
    }
}

TEST (BuiltinTypes, BooleanStatesAndLogic)
{
    lube::Value value (false);
    // An index past the two states is not an error: 5 ends up as state 1, true.
    value.setStateIndex (5);
    EXPECT_TRUE (value.getBool());
    EXPECT_EQ (value.getStateIndex(), lube::Index (1));
    value.setStateIndex (0);
    EXPECT_FALSE (value.getBool());
    EXPECT_EQ (value.getStateCount(), lube::Index (2));
    EXPECT_FALSE (lube::Value (1).getType()->isEnumerable());
}

TEST (BuiltinTypes, NumberFormattersOfTheNumericTypes)
{
    // The formatter is made by the type, so the 3 held by the value plays no part; only the number
    // given to format() is shown.
    EXPECT_EQ (lube::Value (std::int16_t (3)).getType()->createNumberFormatter()->format (2.5), "2");
    EXPECT_EQ (lube::Value (1.0).getType()->createNumberFormatter()->format (2.5), "2.500");
    // A type may have no formatter at all, so callers have to test for null before using the
    // result.
    EXPECT_TRUE (lube::Value (true).getType()->createNumberFormatter().isNull());
}

namespace builtin_types_test
{

/** A stream that counts its deletions. */
class CountedStream : public juce::MemoryInputStream
{
public:
    // The false tells the stream not to copy its bytes; the literal "abc" lives for the whole
    // program, so pointing at it is enough.
    explicit CountedStream (int& deletionCounter) : juce::MemoryInputStream ("abc", 3, false), deletions (deletionCounter) {}
    ~CountedStream() override { ++deletions; }

private:
    // The counter belongs to the test and has to outlive the streams, whose destructor writes to
    // it.
    int& deletions;
};

} // namespace builtin_types_test

TEST (BuiltinTypes, CopiesShareAStreamThatTheLastOneDeletes)
{
    int deletions = 0;
    // Held by pointer so that each value can be destroyed at a chosen moment. The count then goes
    // from 0, when one of two sharers goes, to 1 when the stream is replaced and 2 when the last
    // value goes.
    auto first = std::make_unique<lube::Value>();
    first->setInputStream (core::Owned<juce::InputStream> (new builtin_types_test::CountedStream (deletions)));
    auto second = std::make_unique<lube::Value> (*first);

    second.reset();
    EXPECT_EQ (deletions, 0);
    // Reading a byte shows that the stream is still usable after the copy has gone, not just not
    // yet counted as deleted.
    EXPECT_EQ (lube::InputStreamType::get (first->getData())->readByte(), 'a');

    // Replacing the stream releases the old holder.
    first->setInputStream (core::Owned<juce::InputStream> (new builtin_types_test::CountedStream (deletions)));
    EXPECT_EQ (deletions, 1);
    first.reset();
    EXPECT_EQ (deletions, 2);
}

TEST (BuiltinTypes, WordsTheLexerReservesAreQuotedAndReadBack)
{
    // The lexer's keywords, and words close to them that it reads as plain identifiers.
    const char* words[] = {
        "n", "past", "now", "next", "Y", "years", "year", "M", "months", "month", "W", "weeks", "week",
        "D", "days", "day", "h", "hours", "hour", "m", "minutes", "minute", "s", "seconds", "second",
        "ms", "milliseconds", "millisecond", "true", "false",
        "nexts", "mss", "Years", "N", "truer", "x", "a1",
    };

    for (const char* word : words)
    {
        // textForm() decides whether to quote. A keyword left bare would be read as its own token
        // and refused by the string type, as "true" is in the table above.
        const auto written = lube::StringType::textForm (word);
        builtin_types_test::Payload payload (lube::StringType::getInstance());
        ASSERT_TRUE (payload.read (written)) << written;
        EXPECT_EQ (payload.write(), written);
        // Compares the stored text and not only the written form, so that quotes taken into the
        // content would be noticed.
        EXPECT_EQ (lube::StringType::getText (payload.data), juce::String (word));
    }

    // The loop would also pass if every word were quoted; these two lines pin down that only the
    // reserved one is.
    EXPECT_EQ (lube::StringType::textForm ("next"), "\"next\"");
    EXPECT_EQ (lube::StringType::textForm ("nexts"), "nexts");
}

TEST (BuiltinTypes, TextsOfAnyCharacterAreQuotedAndReadBack)
{
    const juce::String texts[] = {
        juce::CharPointer_UTF8 ("caf\xc3\xa9"),               // within 0-255
        juce::CharPointer_UTF8 ("10 \xe2\x82\xac"),            // euro sign, beyond 255
        juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac"),   // CJK
        juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb9 \"keys\""),  // beyond the basic plane, with quotes
    };

    for (const auto& text : texts)
    {
        // The last text contains quotes, which have to be escaped on writing, or the reading would
        // end at the first of them.
        const auto written = lube::StringType::textForm (text);
        builtin_types_test::Payload payload (lube::StringType::getInstance());
        ASSERT_TRUE (payload.read (written)) << written;
        // The texts have no spaces at their ends, since reading would trim those; the space inside
        // "10 €" has to survive.
        EXPECT_EQ (lube::StringType::getText (payload.data), text);
    }
}
