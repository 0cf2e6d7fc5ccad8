/*
 * Checks the value class that holds data of one type at a time: what its getters answer, how it
 * compares, copies, moves and swaps, and whom it notifies. Most notification tests use a fixture
 * whose strict mock fails on a call that was not expected, so silence is tested as well. A change
 * of type is reported first and the change of value second. The last test covers the arithmetic of
 * ids and indexes.
 */
#include "lube/model/Value.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace value_test
{

class MockValueListener : public lube::ValueListener
{
public:
    MOCK_METHOD (void, valueTypeChanged, (lube::Value*), (override));
    MOCK_METHOD (void, valueChanged, (lube::Value*), (override));
};

/** A value with a strict listener: any notification not expected fails the test. */
struct ObservedValue : testing::Test
{
    ObservedValue()  { value.addListener (&listener); }
    // Runs before the members are destroyed. The listener is declared last and so goes first, and
    // the value must not hold a pointer to it by then.
    ~ObservedValue() override { value.removeListener (&listener); }

    lube::Value value;
    testing::StrictMock<MockValueListener> listener;
};

// Gives the text that the stream operator writes, so tests can compare it as a string.
std::string streamed (const lube::Value& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

} // namespace value_test

// Test fixtures are named at file level.
using ObservedValue = value_test::ObservedValue;

TEST (Value, DefaultIsUndefinedAndUndefinedValuesAreEqual)
{
    lube::Value a, b;
    EXPECT_TRUE (a.isUndefined());
    EXPECT_FALSE (a.isDefined());
    EXPECT_EQ (a.compare (b), 0);
    EXPECT_TRUE (a == b);
    EXPECT_EQ (value_test::streamed (a), "?");
    EXPECT_EQ (a.getTypeName(), "void");
}

// Getters do not convert. The string "12" is not parsed as a number, and 12 stored as int32 reads
// as 0 through getInt8 although it would fit. A result of 0 can therefore mean the wrong type;
// only the stored type tells.
TEST (Value, TypedGettersAnswerTheirFailureValueForOtherTypes)
{
    const lube::Value text (juce::String ("12"));
    const lube::Value number (std::int32_t (12));
    const lube::Value undefined;

    EXPECT_EQ (text.getInt32(), 0);
    EXPECT_EQ (text.getInt64(), 0);
    EXPECT_FALSE (text.getBool());
    EXPECT_EQ (text.getDouble(), 0.0);
    EXPECT_TRUE (text.getIndex().isNone());
    EXPECT_TRUE (text.getId().isNull());
    EXPECT_EQ (number.getString(), "");
    EXPECT_EQ (undefined.getString(), "");
    EXPECT_EQ (number.getInt8(), 0); // another width of integer is another kind of data
    EXPECT_EQ (number.getInt32(), 12);
    EXPECT_EQ (text.getString(), "12");
}

// A listener belongs to one value object, not to its data, so changing the copy leaves the
// listener of the original silent.
TEST (Value, CopiesHaveEqualDataButNoListeners)
{
    lube::Value original (juce::String ("text"));
    testing::StrictMock<value_test::MockValueListener> listener;
    original.addListener (&listener);

    lube::Value copy (original);
    EXPECT_TRUE (copy.isString());
    EXPECT_EQ (copy, original);
    EXPECT_NE (&copy.getString(), &original.getString()); // the copy holds its own text

    copy.setString ("other"); // the strict listener of the original must not hear this
    EXPECT_EQ (original.getString(), "text");
    original.removeListener (&listener);
}

// The value starts undefined, so 7 changes its type and is reported twice, type first. 8 is
// another int32 and is reported once.
TEST_F (ObservedValue, SettingTheSameTypeNotifiesChangeOnly)
{
    testing::InSequence order;
    EXPECT_CALL (listener, valueTypeChanged (&value));
    EXPECT_CALL (listener, valueChanged (&value));
    value.setInt32 (7);

    EXPECT_CALL (listener, valueChanged (&value));
    value.setInt32 (8);
    EXPECT_EQ (value.getInt32(), 8);
}

TEST_F (ObservedValue, AssignmentNotifiesTheTargetOnly)
{
    // Has no listener and keeps its data; assignment copies from it.
    lube::Value other (2.5);
    {
        testing::InSequence order;
        EXPECT_CALL (listener, valueTypeChanged (&value));
        EXPECT_CALL (listener, valueChanged (&value));
    }
    value = other;
    EXPECT_EQ (value.getDouble(), 2.5);

    EXPECT_CALL (listener, valueChanged (&value));
    // The value already holds a double, so only the change of value is reported.
    value = lube::Value (3.5);
    EXPECT_EQ (value.getDouble(), 3.5);
    EXPECT_EQ (other.getDouble(), 2.5);
}

// Both values hear about the type before either hears about the new data. A swap that finished one
// value first and then the other would break this sequence.
TEST_F (ObservedValue, SwapExchangesDataAndNotifiesBoth)
{
    lube::Value other (juce::String ("b"));
    testing::StrictMock<value_test::MockValueListener> otherListener;
    other.addListener (&otherListener);
    {
        testing::InSequence order;
        EXPECT_CALL (listener, valueTypeChanged (&value));
        EXPECT_CALL (otherListener, valueTypeChanged (&other));
        EXPECT_CALL (listener, valueChanged (&value));
        EXPECT_CALL (otherListener, valueChanged (&other));
    }
    value.swap (other);
    EXPECT_EQ (value.getString(), "b");
    EXPECT_TRUE (other.isUndefined());
    // Needed before the end of the test: otherListener is destroyed before other, which would be
    // left with a pointer to it.
    other.removeListener (&otherListener);
}

// The refused calls must stay silent, which the strict listener checks, and must leave the stored
// data as it was.
TEST_F (ObservedValue, SetNumberNotifiesOnlyWhenTheTypeAcceptsIt)
{
    EXPECT_FALSE (value.setNumber (1.0)); // undefined: no numbers

    EXPECT_CALL (listener, valueTypeChanged (&value));
    EXPECT_CALL (listener, valueChanged (&value));
    value.setString ("abc");
    EXPECT_FALSE (value.setNumber (1.0));
    EXPECT_EQ (value.getString(), "abc");

    EXPECT_CALL (listener, valueTypeChanged (&value));
    // One call for setUint8 and one for the accepted setNumber. The fraction is cut, so 200.7 is
    // stored as 200.
    EXPECT_CALL (listener, valueChanged (&value)).Times (2);
    value.setUint8 (1);
    EXPECT_TRUE (value.setNumber (200.7));
    EXPECT_EQ (value.getUint8(), 200);
}

TEST_F (ObservedValue, LogicAndStatesForwardToTheTypeAndNotify)
{
    EXPECT_CALL (listener, valueTypeChanged (&value));
    // One call each for setBool, setLogic and setStateIndex. The type changes only once, from
    // undefined to bool.
    EXPECT_CALL (listener, valueChanged (&value)).Times (3);
    value.setBool (false);
    value.setLogic (true);
    EXPECT_TRUE (value.getLogic());
    value.setStateIndex (0);
    EXPECT_EQ (value.getStateIndex(), lube::Index (0));
    EXPECT_EQ (value.getStateCount(), lube::Index (2));
}

// Callers may remove a listener without knowing whether it was ever added, and the value keeps
// working afterwards.
TEST (Value, RemovingAListenerThatNeverCameDoesNothing)
{
    lube::Value value (1);
    value_test::MockValueListener stranger;
    value.removeListener (&stranger);
    value.setInt32 (2);
    EXPECT_EQ (value.getInt32(), 2);
}

// Which type comes first is left open. The test asks only that the order is never equal, that it
// reverses when the operands change places, and that the numbers have no influence on it.
TEST (Value, ValuesOfDifferentTypesKeepOneFixedOrder)
{
    const lube::Value int8 (std::int8_t (5)), uint8 (std::uint8_t (5));
    EXPECT_NE (int8, uint8);
    const int order = int8.compare (uint8);
    EXPECT_NE (order, 0);
    EXPECT_EQ (uint8.compare (int8) < 0, order > 0);
    // Here the numbers differ widely, -100 against 200, yet the sign has to match the one found
    // for 5 against 5.
    EXPECT_EQ (lube::Value (std::int8_t (-100)).compare (lube::Value (std::uint8_t (200))) < 0, order < 0);
}

TEST (Value, StringsCompareByTextAndStreamsByIdentity)
{
    EXPECT_EQ (lube::Value (juce::String ("same")), lube::Value (juce::String ("same")));
    // Case counts: 'B' has code 66 and 'a' has 97, so "B" sorts first.
    EXPECT_LT (lube::Value (juce::String ("B")), lube::Value (juce::String ("a")));

    lube::Value stream;
    // The value takes over the stream. The stream keeps no copy of its bytes, which is fine for a
    // string literal, as that lasts as long as the program.
    stream.setInputStream (core::Owned<juce::InputStream> (new juce::MemoryInputStream ("x", 1, false)));
    lube::Value sharing (stream);
    lube::Value other;
    other.setInputStream (core::Owned<juce::InputStream> (new juce::MemoryInputStream ("x", 1, false)));

    EXPECT_EQ (stream, sharing); // copies share the one stream
    EXPECT_NE (stream, other);
    // A result of 0 from rfind with start 0 means that the text begins with this prefix. The
    // address after it changes from run to run and is not compared.
    EXPECT_EQ (value_test::streamed (stream).rfind ("(InputStream instance at 0x", 0), 0u); // streams have no text form
}

// The constructor stores fresh text: the two break characters become two blanks and the ends stay.
// setString on a value that already holds a string trims the ends as well.
TEST (Value, StringsAreStoredWithoutLineBreaksAndTrimmedOnAssignment)
{
    lube::Value value (juce::String ("  a\r\nb  "));
    EXPECT_EQ (value.getString(), "  a  b  ");

    value.setString ("  a\r\nb  ");
    EXPECT_EQ (value.getString(), "a  b");

    // The value held an integer, so its string data is new and the blanks stay, just as in the
    // constructor.
    lube::Value retyped (1);
    retyped.setString ("  x ");
    EXPECT_EQ (retyped.getString(), "  x ");
}

// An index of none is still an index and not an undefined value. It streams as -1 behind the
// number sign.
TEST (Value, IdentifiersAndIndexesKeepTheirNumbers)
{
    lube::Value value (lube::Id (42));
    EXPECT_TRUE (value.isId());
    EXPECT_EQ (value.getId().getValue(), 42u);
    value.setIndex (lube::Index::none);
    EXPECT_TRUE (value.isIndex());
    EXPECT_TRUE (value.getIndex().isNone());
    EXPECT_EQ (value_test::streamed (value), "#-1");
}

TEST (Value, MovingLeavesTheSourceUndefined)
{
    lube::Value source (juce::String ("moved"));
    // Taken before the move, to show that the target gets the same string object and not a copy of
    // it.
    const auto* text = &source.getString();
    lube::Value target (std::move (source));
    EXPECT_EQ (&target.getString(), text);
    EXPECT_TRUE (source.isUndefined()); // NOLINT: checking the moved-from state on purpose
}

// An id starts at null, which counts as 0, so one increment and 4 more give 5.
TEST (IdAndIndex, Arithmetic)
{
    lube::Id id;
    EXPECT_TRUE (id.isNull());
    ++id;
    id += lube::Id (4);
    EXPECT_EQ (id.getValue(), 5u);

    lube::Index index (3);
    EXPECT_EQ ((index - 1).getValue(), 2);
    // The upper end is excluded: 3 clamped to 0 and 3 gives 2, the last valid position in a list
    // of three.
    EXPECT_EQ (index.clamped (0, 3).getValue(), 2);
    EXPECT_EQ (lube::Index (-5).clamped (0, 3).getValue(), 0);
    // Overflow of a signed integer is undefined in C++, so the addition has to wrap by other means
    // than a plain signed sum.
    EXPECT_EQ ((lube::Index (std::numeric_limits<std::int64_t>::max()) + lube::Index (1)).getValue(),
               std::numeric_limits<std::int64_t>::min()); // wraps, no overflow
    index.setNone();
    EXPECT_TRUE (index.isNone());
}
