/*
 * Pins down ControlValue, a tagged value that is empty, a trigger, or a logic, number, scratch or
 * text value. The tests go through printing, clamping, parsing, comparison and copying, mostly as
 * tables of cases run in a loop. Printing and parsing are tied together: the number formats are
 * chosen so that the text reads back as the same kind. A refused input, whether a bad text or a
 * number that is not finite, leaves the earlier value in place, and several tests start from a
 * known Integer to show it.
 */
#include "control/ControlValue.h"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <limits>

namespace control_value_test
{

using control::ControlValue;

struct PrintCase
{
    ControlValue value;
    const char* text;
};

TEST (ControlValue, PrintsEachKindCanonically)
{
    ControlValue::ScratchData scratch;
    scratch.touch = true;
    scratch.position = 0.5;

    ControlValue unsetString;
    unsetString.setUnsetString();

    // Numbers print with six significant digits: 0.1234567 becomes 0.123457, and 1234567 becomes
    // 1234570 with a closing dot. The brackets tell Normal from Polar. In the Scratch form the
    // first field is touch and the last three are speed, position and time stamp, where speed
    // defaults to 1.
    const PrintCase cases[] = {
        { ControlValue(), "nil" },
        { ControlValue::trigger(), "." },
        { ControlValue::logic (true), "true" },
        { ControlValue::logic (false), "false" },
        { ControlValue::integer (-7), "-7" },
        { ControlValue::normal (0.5), ".[0.5]" },
        { ControlValue::normal (1.0), ".[1]" },
        { ControlValue::polar (-0.25), ".{-0.25}" },
        { ControlValue::real (2.0), "2" },
        { ControlValue::real (0.1234567), "0.123457" },
        { ControlValue (ControlValue::Scratch), "~{ 0, 0,0,1, 0, 0 }" },
        { ControlValue::scratch (scratch), "~{ 1, 0,0,1, 0.5, 0 }" },
        { ControlValue::string ("Hello World"), "Hello World" },
        { unsetString, "" },
        { ControlValue::modifier (3), "3" },
        // Never in exponent notation, which would not read back; large numbers keep a dot to stay Real.
        { ControlValue::normal (1e-7), ".[0.0000001]" },
        { ControlValue::polar (-0.0000123456789), ".{-0.0000123457}" },
        { ControlValue::real (1234567.0), "1234570." },
        { ControlValue::real (-1e20), "-100000000000000000000." },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.value.toString(), c.text) << c.text;
}

TEST (ControlValue, ClampsNormalAndPolarButNotReal)
{
    // Normal is held to 0 to 1 and Polar to -1 to 1, so 1.7 becomes 1 and -3 becomes -1, while a
    // Real keeps whatever finite number it is given.
    EXPECT_EQ (ControlValue::normal (1.7).getNormal(), 1.0);
    EXPECT_EQ (ControlValue::normal (-0.2).getNormal(), 0.0);
    EXPECT_EQ (ControlValue::polar (-3).getPolar(), -1.0);
    EXPECT_EQ (ControlValue::polar (2).getPolar(), 1.0);
    EXPECT_EQ (ControlValue::real (-3e9).getReal(), -3e9);
}

TEST (ControlValue, ExtremesAndResetPerKind)
{
    ControlValue v (ControlValue::Real);
    v.setMinimum();
    // The minimum is lowest(), the most negative double; numeric_limits::min() would be the
    // smallest positive normal one.
    EXPECT_EQ (v.getReal(), std::numeric_limits<double>::lowest());
    v.setMaximum();
    EXPECT_EQ (v.getReal(), std::numeric_limits<double>::max());

    ControlValue i (ControlValue::Integer);
    i.setMinimum();
    EXPECT_EQ (i.getInteger(), std::numeric_limits<int>::min());
    i.setMaximum();
    EXPECT_EQ (i.getInteger(), std::numeric_limits<int>::max());

    ControlValue p (ControlValue::Polar);
    p.setMinimum();
    EXPECT_EQ (p.getPolar(), -1.0);

    EXPECT_FALSE (ControlValue (ControlValue::Trigger).hasExtremes());
    EXPECT_FALSE (ControlValue (ControlValue::Scratch).hasExtremes());
    EXPECT_FALSE (ControlValue (ControlValue::String).hasExtremes());
    EXPECT_FALSE (ControlValue::kindHasExtremes (ControlValue::None));

    // A reset keeps the kind but drops the text, so a String can exist without one and getString()
    // then returns null.
    auto s = ControlValue::string ("x");
    s.reset();
    EXPECT_TRUE (s.isString());
    EXPECT_EQ (s.getString(), nullptr);

    // The argument is read as a kind number, not as a value to store; 42 falls back to None.
    EXPECT_TRUE (ControlValue (42).isNone());   // not a kind
    EXPECT_FALSE (ControlValue::carriesValue (ControlValue::Trigger));
    EXPECT_TRUE (ControlValue::carriesValue (ControlValue::String));
}

struct ParseCase
{
    const char* text;
    bool ok;
    ControlValue expected;
};

TEST (ControlValue, ParsesWholeTextsOnly)
{
    ControlValue::ScratchData scratch;
    scratch.touch = true;
    scratch.speed = 1.5;
    scratch.position = 2.0;
    scratch.timeStamp = 3.25;

    // The expected value counts only where ok is true. Numbers outside a bracketed range are
    // clamped, not refused: .[1.5] gives 1 and .{-3.} gives -1. A single word becomes a String,
    // but a malformed number such as 0x10 is refused outright and does not end up as text.
    const ParseCase cases[] = {
        { "nil", true, ControlValue() },
        { ".", true, ControlValue::trigger() },
        { "true", true, ControlValue::logic (true) },
        { " false ", true, ControlValue::logic (false) },
        { "-7", true, ControlValue::integer (-7) },
        { "2147483647", true, ControlValue::integer (2147483647) },
        { ".[0.25]", true, ControlValue::normal (0.25) },
        { ".[1.5]", true, ControlValue::normal (1.0) },
        { ".[1]", true, ControlValue::normal (1.0) },          // how Normal 1 prints
        { ".{-0.5}", true, ControlValue::polar (-0.5) },
        { ".{-3.}", true, ControlValue::polar (-1.0) },
        { "2.5", true, ControlValue::real (2.5) },
        { "~{ true false false 1.5 2. 3.25 }", true, ControlValue::scratch (scratch) },
        { "word", true, ControlValue::string ("word") },
        { "", false, {} },
        { "   ", false, {} },
        { "0x10", false, {} },                 // hexadecimal is no Integer
        { "99999999999", false, {} },          // beyond 32 bits: refused, not wrapped
        { "1 2", false, {} },                  // trailing text
        { "true false", false, {} },
        { ".[0.5", false, {} },
        { ".[abc]", false, {} },
        { "~{ true false }", false, {} },
        { "two words", false, {} },
        { "@", false, {} },
        { "\r", false, {} },                   // a carriage return is no separator
        // A kind that fails half-way gives its tokens back: no later kind reads on from the middle.
        { ".[abc", false, {} },
        { "~{abc", false, {} },
        { ".[0.5 foo", false, {} },
        { ".{0.5 foo", false, {} },
        { "~{ true false false 1.5 2. foo", false, {} },
    };

    for (const auto& c : cases)
    {
        // 12345 is not the result of a row, so a failed parse that wrote something would show up.
        auto value = ControlValue::integer (12345);
        EXPECT_EQ (value.parse (c.text), c.ok) << c.text;

        // Two triggers never compare equal, so the trigger row needs the separate check of the
        // kind.
        if (c.ok)
            EXPECT_TRUE (value == c.expected || (c.expected.isTrigger() && value.isTrigger())) << c.text;
        else
            EXPECT_EQ (value, ControlValue::integer (12345)) << c.text << ": a failed parse leaves the value";
    }
}

TEST (ControlValue, PrintedFormsReadBack)
{
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // The numbers need at most six significant digits, as more would be lost in printing, and a
    // trigger is left out because it is not equal to itself.
    const ControlValue values[] = { ControlValue(), ControlValue::logic (true), ControlValue::integer (-2147483647 - 1),
                                    ControlValue::normal (0), ControlValue::normal (1), ControlValue::normal (0.5),
                                    ControlValue::polar (-1), ControlValue::polar (0.75), ControlValue::real (0.5),
                                    ControlValue::string ("abc1"), ControlValue::normal (1e-7), ControlValue::real (1e20),
                                    ControlValue::real (-2.5e-6), ControlValue::real (1e300) };

    for (const auto& v : values)
    {
        ControlValue read;
        ASSERT_TRUE (read.parse (v.toString())) << v.toString();
        EXPECT_EQ (read, v) << v.toString();
    }

    // Whole numbers print without a dot: a Modifier or a whole Real reads back as an Integer.
    ControlValue read;
    ASSERT_TRUE (read.parse (ControlValue::modifier (3).toString()));
    EXPECT_EQ (read, ControlValue::integer (3));
}

TEST (ControlValue, EqualityAndOrder)
{
    EXPECT_EQ (ControlValue(), ControlValue());
    // A trigger is an event, so two of them are unequal, yet neither orders before the other. Code
    // that takes "not less either way" to mean equal gets a different answer from ==.
    EXPECT_NE (ControlValue::trigger(), ControlValue::trigger());
    EXPECT_FALSE (ControlValue::trigger() < ControlValue::trigger());
    EXPECT_LT (ControlValue(), ControlValue::trigger());
    EXPECT_LT (ControlValue::logic (false), ControlValue::logic (true));
    EXPECT_LT (ControlValue::logic (true), ControlValue::integer (-5));      // by kind first
    // "B" is 66 and "a" is 97, so upper case comes first.
    EXPECT_LT (ControlValue::string ("B"), ControlValue::string ("a"));      // by character code
    EXPECT_FALSE (ControlValue::string ("a") < ControlValue::string ("a"));

    ControlValue unset;
    unset.setUnsetString();
    // An unset text orders after the set ones, even after "zzz", and so differs from an empty
    // text.
    EXPECT_LT (ControlValue::string ("zzz"), unset);
    EXPECT_FALSE (unset < ControlValue::string (""));
    EXPECT_EQ (unset, ControlValue (ControlValue::String));

    auto a = ControlValue::scratch ({});
    auto s = a.getScratch();
    s.shouldPitchBend = true;
    EXPECT_EQ (a, ControlValue::scratch (s));   // not compared
    // The time stamp does take part in the order: -1 sorts before the default 0, although
    // shouldPitchBend is still set in this copy.
    s.timeStamp = -1;
    EXPECT_LT (ControlValue::scratch (s), a);

    // A refused NaN leaves no kind, which equals itself and orders before every number.
    const auto nan = ControlValue::real (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (nan, nan);
    EXPECT_LT (nan, ControlValue::real (-1e300));
    EXPECT_FALSE (ControlValue::real (0) < nan);
}

TEST (ControlValue, NegativeZeroPrintsATextThatReadsBack)
{
    for (const auto* text : { ".[-0.0]", ".{-0.0}" })
    {
        ControlValue value;
        ASSERT_TRUE (value.parse (text)) << text;
        ControlValue read;
        EXPECT_TRUE (read.parse (value.toString())) << text << " printed as " << value.toString();
        EXPECT_EQ (read.getKind(), value.getKind()) << text;
        // -0.0 == 0.0 holds in floating point, so a comparison could not reveal a kept minus sign;
        // signbit does.
        EXPECT_EQ (std::signbit (value.getReal()), false) << text;
    }
}

TEST (ControlValue, RefusesNaNAndInfinities)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();
    // Each lambda has a type of its own, and std::function gives them a common one for the array.
    // For a Scratch, one bad field is enough to refuse the whole value.
    const std::function<void (ControlValue&, double)> setters[] = {
        [] (ControlValue& v, double d) { v.setNormal (d); },
        [] (ControlValue& v, double d) { v.setPolar (d); },
        [] (ControlValue& v, double d) { v.setReal (d); },
        [] (ControlValue& v, double d) { ControlValue::ScratchData s; s.speed = d; v.setScratch (s); },
        [] (ControlValue& v, double d) { ControlValue::ScratchData s; s.position = d; v.setScratch (s); },
    };

    for (size_t i = 0; i < std::size (setters); ++i)
    {
        for (auto number : { nan, inf, -inf })
        {
            auto value = ControlValue::integer (5);
            setters[i] (value, number);
            EXPECT_EQ (value, ControlValue::integer (5)) << "setter " << i << " with " << number;
        }
    }

    // A factory starts from an empty value, so a refused number leaves it without a kind. Negative
    // infinity is not clamped to -1.
    EXPECT_FALSE (ControlValue::normal (nan).hasValue());
    EXPECT_FALSE (ControlValue::polar (-inf).hasValue());

    // A long run of digits reads as infinity: refused, and never printed as "inf" (which reads back as a String).
    const auto digits = juce::String::repeatedString ("9", 400);

    // 400 digits exceed the range of a double, which ends near 1.8e308. The dot makes the first
    // text a Real and not an Integer, and the others put the number in a Normal, a Polar and the
    // speed of a Scratch. The bracketed kinds have to refuse it too, where clamping would have
    // given 1 or -1.
    for (auto text : { digits + ".0", ".[" + digits + ".5]", ".{-" + digits + ".5}", "~{ true false false " + digits + ". 2. 3. }" })
    {
        auto value = ControlValue::integer (5);
        EXPECT_FALSE (value.parse (text)) << text.substring (0, 30);
        EXPECT_EQ (value, ControlValue::integer (5));
    }
}

TEST (ControlValue, CopiesOwnTheirText)
{
    auto original = ControlValue::string ("one");
    auto copy = original;
    // Changing the original after the copy shows that the two do not share their text.
    original.setString ("two");
    EXPECT_EQ (*copy.getString(), "one");

    copy = ControlValue::integer (4);
    // Once another kind is assigned, the old text is no longer reachable.
    EXPECT_EQ (copy.getString(), nullptr);
    EXPECT_EQ (ControlValue::kindName (ControlValue::Scratch), "Scratch");
    EXPECT_EQ (ControlValue::kindName (-1), "");
}

} // namespace control_value_test
