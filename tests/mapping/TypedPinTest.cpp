/*
 * Checks how typed pins read text, print their value, copy from one another and notify listeners.
 * Tables pair a pin type with inputs and expected results, and factories give each case a fresh
 * pin without an owning chip. The flag passed with a text decides whether listeners hear of the
 * store, which the trigger test counts. A refused text or copy is expected to leave the earlier
 * value in place.
 */
#include "mapping/EnumPin.h"
#include "mapping/SpartanPin.h"
#include "mapping/TriggerPin.h"
#include "mapping/ModPin.h"
#include "mapping/ValueArrayPin.h"
#include "mapping/ValuePins.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <memory>

namespace typed_pin_test
{

using namespace mapping;

using PinFactory = std::function<ChipPin*()>;

// Returns a factory rather than a pin, so that a table entry can be copied and each run gets its
// own pin. The caller owns the pin the factory returns.
template <typename Pin>
PinFactory make() { return [] { return new Pin (nullptr); }; }

struct TextCase
{
    const char* kind;
    PinFactory factory;
    juce::String text;
    bool accepted;
    juce::String printed; // after the store; the default text when refused
};

// Each pin starts from its default text, is given a text, and prints its value back.
TEST (TypedPinTest, TextsParseAndPrintAsTheGraphFilesWriteThem)
{
    // Signed ints clamp out-of-range numbers and read text without digits as 0, while unsigned
    // pins refuse what does not fit. 18446744073709551617 is 2^64+1, which would pass as 1 if it
    // wrapped in 64 bits. Doubles refuse overflow but take underflow as 0, and read the leading
    // number of "12abc". A pair is refused whole when one half is bad, so "1 300" leaves "0 0". An
    // empty text puts the spartan pin back to its default.
    const std::vector<TextCase> cases {
        { "logic", make<LogicPin>(), "on", true, "on" },
        { "logic", make<LogicPin>(), "On", false, "off" },
        { "logic", make<LogicPin>(), "1", false, "off" },
        { "logic", make<LogicPin>(), " on", false, "off" },
        { "string", make<StringPin>(), " any\ttext ", true, " any\ttext " },
        { "normal", make<NormalPin>(), "0.25", true, "0.25" },
        { "normal", make<NormalPin>(), "1", true, "1" },
        { "normal", make<NormalPin>(), "1.5", false, "0" },
        { "normal", make<NormalPin>(), "-0.1", false, "0" },
        { "normal", make<NormalPin>(), "0.1", true, "0.1" },
        { "polar", make<PolarPin>(), "-1", true, "-1" },
        { "polar", make<PolarPin>(), "1.01", false, "0" },
        { "int", make<IntPin>(), "no digits", true, "0" },
        { "int", make<IntPin>(), "  -42abc", true, "-42" },
        { "int", make<IntPin>(), "2147483647", true, "2147483647" },
        { "int", make<IntPin>(), "2147483648", true, "2147483647" },
        { "int", make<IntPin>(), "-2147483648", true, "-2147483648" },
        { "int", make<IntPin>(), "-2147483649", true, "-2147483648" },
        { "int", make<IntPin>(), "99999999999999999999999999", true, "2147483647" },
        { "int", make<IntPin>(), "-99999999999999999999999999", true, "-2147483648" },
        { "mod", make<ModPin>(), "3", true, "3" },
        { "uchar", make<UnsignedCharPin>(), "255", true, "255" },
        { "uchar", make<UnsignedCharPin>(), "256", false, "0" },
        { "uchar", make<UnsignedCharPin>(), "300", false, "0" },
        { "uchar", make<UnsignedCharPin>(), "-1", false, "0" },
        { "uchar", make<UnsignedCharPin>(), "18446744073709551617", false, "0" },
        { "ushort", make<UnsignedShortPin>(), "65535", true, "65535" },
        { "ushort", make<UnsignedShortPin>(), "65536", false, "0" },
        { "ushort", make<UnsignedShortPin>(), "4294967296", false, "0" },
        { "double", make<DoublePin>(), "0.5", true, "0.5" },
        { "double", make<DoublePin>(), "+2.5e3", true, "2500" },
        { "double", make<DoublePin>(), "12abc", true, "12" },
        { "double", make<DoublePin>(), "nan", true, "0" },
        { "double", make<DoublePin>(), "inf", true, "0" },
        { "double", make<DoublePin>(), "1e999", false, "0" },
        { "double", make<DoublePin>(), "-1e999", false, "0" },
        { "double", make<DoublePin>(), "0.333333333", true, "0.333333" },
        // The smallest normal double prints as a number just below it, which must read back.
        { "double", make<DoublePin>(), "2.2250738585072014e-308", true, "2.22507e-308" },
        { "double", make<DoublePin>(), "2.22507e-308", true, "2.22507e-308" },
        { "double", make<DoublePin>(), "1e-999", true, "0" },
        // Six significant digits; an exact half rounds to the even digit.
        { "double", make<DoublePin>(), "1234565", true, "1.23456e+06" },
        { "double", make<DoublePin>(), "1234575", true, "1.23458e+06" },
        { "double", make<DoublePin>(), "0.000001", true, "1e-06" },
        { "int pair", make<Int2Pin>(), "3", false, "0 0" },
        { "int pair", make<Int2Pin>(), "3 ", false, "0 0" },
        { "int pair", make<Int2Pin>(), "3 4", true, "3 4" },
        { "int pair", make<Int2Pin>(), "-64 -1", true, "-64 -1" },
        { "int pair", make<Int2Pin>(), "9999999999 -9999999999", true, "2147483647 -2147483648" },
        { "double pair", make<Double2Pin>(), "0.5 1", true, "0.5 1" },
        { "uchar pair", make<UnsignedChar2Pin>(), "300 1", false, "0 0" },
        { "uchar pair", make<UnsignedChar2Pin>(), "1 300", false, "0 0" },
        { "uchar pair", make<UnsignedChar2Pin>(), "255 0", true, "255 0" },
        { "ushort pair", make<UnsignedShort2Pin>(), "65535 65536", false, "0 0" },
        { "string array", make<StringArrayPin>(), "a\n\nb", true, "a\n\nb" },
        { "trigger", make<TriggerPin>(), "whatever", true, "" },
        { "doubles", make<DoubleArrayPin>(), "[.25, 0, .55, .30]", true, "[0.25, 0, 0.55, 0.3]" },
        { "doubles", make<DoubleArrayPin>(), "[]", true, "[]" },
        { "doubles", make<DoubleArrayPin>(), "[1, 2", false, "[]" },
        { "doubles", make<DoubleArrayPin>(), "[1e999]", false, "[]" },
        { "spartan", make<SpartanPin>(), "Right on", true, "Right on" },
        { "spartan", make<SpartanPin>(), "", true, "This is Sparta" },
        { "spartan", make<SpartanPin>(), "right on", false, "This is Sparta" },
    };

    for (const auto& c : cases)
    {
        const std::unique_ptr<ChipPin> pin (c.factory());
        // Loading the default text first gives a known value, so a refusal that still altered the
        // pin would show up in the printed text.
        ASSERT_TRUE (pin->setFromString (pin->defaultString(), false)) << c.kind;
        EXPECT_EQ (pin->setFromString (c.text, false), c.accepted) << c.kind << " " << c.text;

        juce::String printed;
        EXPECT_TRUE (pin->toString (printed));
        EXPECT_EQ (printed, c.printed) << c.kind << " " << c.text;
    }
}

TEST (TypedPinTest, NumbersIgnoreTheProcessLocale)
{
    const char* previous = std::setlocale (LC_NUMERIC, nullptr);
    // The returned string may be overwritten by the next setlocale call, so it is copied before
    // the loop changes the locale.
    const std::string saved = previous != nullptr ? previous : "C";

    // German and French number formats use a decimal comma, which would upset a conversion that
    // follows the process locale. Where a locale is not installed, setlocale leaves the current
    // one in force and the check still runs.
    for (const char* name : { "de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8" })
    {
        std::setlocale (LC_NUMERIC, name);
        DoublePin pin (nullptr);
        ASSERT_TRUE (pin.setFromString ("0.5", false));
        juce::String printed;
        pin.toString (printed);
        EXPECT_EQ (printed, "0.5") << name;
    }

    std::setlocale (LC_NUMERIC, saved.c_str());
}

TEST (TypedPinTest, NormalPinsKeepSinglePrecision)
{
    NormalPin pin (nullptr);
    pin.set (0.1);
    EXPECT_EQ (pin.get(), 0.1f);
    // Widening 0.1f back to double gives about 0.1000000015, which differs from the double 0.1.
    // This shows that the value was really narrowed when stored.
    EXPECT_NE (static_cast<double> (pin.get()), 0.1);
}

TEST (TypedPinTest, StringArrayKeepsEmptyEntries)
{
    StringArrayPin pin (nullptr);
    pin.setFromString ("a\n\nb", false);
    // Two line breaks in a row enclose an empty entry, so the text yields three entries and not
    // two.
    EXPECT_EQ (pin.get(), (juce::StringArray { "a", "", "b" }));
}

TEST (TypedPinTest, EnumPinsChooseByExactNameAndRefuseIndexesTheyLack)
{
    EnumPin pin (nullptr);
    // Without names there is nothing to choose: the index is -1 and even the pin's own default
    // text is refused.
    EXPECT_EQ (pin.getIndex(), -1);
    EXPECT_EQ (pin.defaultString(), "");
    EXPECT_FALSE (pin.setFromString ("", false));

    for (const char* name : { "a", "b", "c" })
        pin.addName (name);

    // Adding the first name moved the index from -1 to 0, and the later names left it there.
    EXPECT_EQ (pin.getIndex(), 0);

    struct Case { juce::String text; bool accepted; int index; };
    // The cases share one pin, so their order counts. An empty text selects the first name, and
    // the refused "d" and "B" leave the index at 2 from the "c" before them.
    for (const auto& c : std::vector<Case> { { "b", true, 1 }, { "", true, 0 }, { "c", true, 2 }, { "d", false, 2 }, { "B", false, 2 } })
    {
        EXPECT_EQ (pin.setFromString (c.text, false), c.accepted) << c.text;
        EXPECT_EQ (pin.getIndex(), c.index) << c.text;
    }

    EnumPin two (nullptr);
    two.addName ("x");
    two.addName ("y");
    // The source stands at index 2 but this pin has the indexes 0 and 1, so the copy is refused
    // and its own choice stays.
    EXPECT_FALSE (two.copyFrom (pin));
    EXPECT_EQ (two.getIndex(), 0);

    // An index of -1 means no choice. It can be copied whatever names the target has, and prints
    // as an empty text.
    pin.assignIndex (-1);
    EXPECT_TRUE (two.copyFrom (pin));
    EXPECT_EQ (two.getIndex(), -1);
    // Starts as a non-empty text, so the empty result proves that toString wrote to it.
    juce::String printed = "?";
    two.toString (printed);
    EXPECT_EQ (printed, "");
}

struct CompatibilityCase
{
    const char* name;
    PinFactory from;
    PinFactory to;
    // Says whether the pins count as the same kind. It is separate from copies because a logic pin
    // is not compatible with a trigger, yet copying from it succeeds.
    bool compatible;
    bool copies; // a trigger fires from any source
};

TEST (TypedPinTest, PinsFeedOnlyTheirOwnKind)
{
    // Int and mod pins exchange values both ways, but a numeric conversion that would lose
    // nothing, such as int to double, is still refused. The enum pins have no names, so both stand
    // at -1 and the copy is accepted.
    const std::vector<CompatibilityCase> cases {
        { "int to mod", make<IntPin>(), make<ModPin>(), true, true },
        { "mod to int", make<ModPin>(), make<IntPin>(), true, true },
        { "int to double", make<IntPin>(), make<DoublePin>(), false, false },
        { "int to uchar", make<IntPin>(), make<UnsignedCharPin>(), false, false },
        { "int to int pair", make<IntPin>(), make<Int2Pin>(), false, false },
        { "polar to double", make<PolarPin>(), make<DoublePin>(), false, false },
        { "logic to trigger", make<LogicPin>(), make<TriggerPin>(), false, true },
        { "trigger to trigger", make<TriggerPin>(), make<TriggerPin>(), true, true },
        { "enum to enum", make<EnumPin>(), make<EnumPin>(), true, true },
        { "string to string array", make<StringPin>(), make<StringArrayPin>(), false, false },
    };

    for (const auto& c : cases)
    {
        const std::unique_ptr<ChipPin> from (c.from()), to (c.to());
        EXPECT_EQ (from->isCompatible (*to), c.compatible) << c.name;
        EXPECT_EQ (to->copyFrom (*from), c.copies) << c.name;
    }
}

TEST (TypedPinTest, CopiesCarryTheValueAndTriggersFireFromAnySource)
{
    IntPin source (nullptr);
    ModPin target (nullptr);
    source.assign (-5);
    EXPECT_TRUE (target.copyFrom (source));
    EXPECT_EQ (target.get(), -5);

    Int2Pin pair (nullptr);
    pair.set (3, 4);
    EXPECT_EQ (pair.get (0), 3);
    EXPECT_EQ (pair.get (1), 4);
    // Positions outside the pair, above or below, read as 0.
    EXPECT_EQ (pair.get (2), 0);
    EXPECT_EQ (pair.get (-1), 0);

    struct Counter : ChipPinListener
    {
        int count = 0;
        void pinChanged (ChipPin*) override { ++count; }
    } counter;

    TriggerPin trigger (nullptr);
    trigger.addListener (&counter);
    EXPECT_TRUE (trigger.copyFrom (source));
    EXPECT_TRUE (trigger.setFromString ("", true));
    EXPECT_TRUE (trigger.setFromString ("", false));
    // The copy and the store with the flag set each notify once. The last store succeeds too but
    // is silent, which makes two and not three.
    EXPECT_EQ (counter.count, 2);
    trigger.removeListener (&counter);
}

} // namespace typed_pin_test
