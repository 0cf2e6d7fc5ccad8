/*
 * Checks the two containers of values: Properties, which keeps one value per name, and Values, an
 * ordered list. The Properties tests cover name order, index access, copying into another
 * configurable and the notifications this causes. The Values tests cover index limits, text form,
 * search, sorting, duplicates and difference, mostly by comparing the text of the whole list. A
 * configurable with default behaviour stands beside Properties to show what happens when changes
 * are refused.
 */
#include "lube/model/Properties.h"
#include "lube/model/Values.h"
#include "tests/lube/model/ValueTextStream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace properties_values_test
{

class MockObjectListener : public lube::ObjectListener
{
public:
    MOCK_METHOD (void, objectChanged, (lube::Object*), (override));
};

/** A configurable with the default operations: no properties, every change refused. */
class DefaultConfigurable : public lube::Configurable
{
};

/** Records the names it was asked to reset. */
class ResettableProperties : public lube::Properties
{
public:
    // Only records the name and leaves the property in place, so the test can read the order of
    // the calls afterwards.
    bool resetProperty (const juce::String& name) override
    {
        reset.add (name);
        return true;
    }

    juce::StringArray reset;
};

lube::Values valuesOf (std::initializer_list<int> numbers)
{
    lube::Values values;
    for (int n : numbers)
        values.add (lube::Value (n));
    return values;
}

// One string shows the number, order and type-dependent form of the elements, so a single
// comparison checks the whole list.
std::string textOf (const lube::Values& values)
{
    return values.serialize().toStdString();
}

} // namespace properties_values_test

TEST (Properties, SetAddsOrReplacesOneEntryPerName)
{
    lube::Properties properties;
    EXPECT_TRUE (properties.setProperty ("help", lube::Value (true)));
    // The new value has another type than the old one, and it still replaces it under the same
    // name.
    EXPECT_TRUE (properties.setProperty ("help", lube::Value (juce::String ("text"))));

    juce::StringArray names;
    properties.getPropertyNames (names);
    EXPECT_EQ (names.joinIntoString (","), "help");

    // Starts as a number, so the text read below must come from the property.
    lube::Value value (7);
    EXPECT_TRUE (properties.getProperty ("help", value));
    EXPECT_EQ (value.getString(), "text");

    // A failed lookup leaves the caller's value as it was, here 7.
    lube::Value untouched (7);
    EXPECT_FALSE (properties.getProperty ("Help", untouched)); // names are case-sensitive
    EXPECT_EQ (untouched.getInt32(), 7);
}

TEST (Properties, NamesInCodePointOrderAppendedAfterEarlierNames)
{
    lube::Properties properties;
    // Upper case sorts ahead of lower case, since B is code point 66 and a is 97. Insertion order
    // b, B, a therefore comes back as B, a, b.
    for (auto* name : { "b", "B", "a" })
        properties.setProperty (name, lube::Value (1));

    juce::StringArray names { "x" };
    properties.getPropertyNames (names);
    EXPECT_EQ (names.joinIntoString (","), "x,B,a,b");

    properties_values_test::DefaultConfigurable plain;
    // The default version empties the list it is given, unlike Properties, which appends to it.
    // The four names from above are gone afterwards.
    plain.getPropertyNames (names);
    EXPECT_TRUE (names.isEmpty());
}

TEST (Properties, IndexAccessKeepsTheNamesOfItsFirstUse)
{
    lube::Properties properties;
    properties.setProperty ("a", lube::Value (1));

    juce::String name ("unchanged");
    // The first access by index fixes the list of names, which holds only "a" at this point.
    EXPECT_TRUE (properties.getPropertyName (0, name));
    EXPECT_EQ (name, "a");

    properties.setProperty ("b", lube::Value (2));
    // "b" exists by now but is not in the fixed list, so index 1 is refused. A refused index also
    // leaves name alone.
    EXPECT_FALSE (properties.getPropertyName (1, name));
    EXPECT_FALSE (properties.getPropertyName (-1, name));
    EXPECT_EQ (name, "a");

    lube::Value value;
    EXPECT_TRUE (properties.getProperty (0, value));
    EXPECT_EQ (value.getInt32(), 1);

    properties.clear();
    EXPECT_TRUE (properties.getPropertyName (0, name)); // the name list outlives clear
    EXPECT_FALSE (properties.getProperty (0, value));   // but the entry is gone

    // The source still lists "a" at this point, so finding "z" at index 0 shows that the clone did
    // not inherit that list.
    std::unique_ptr<lube::Properties> clone (properties.clone());
    clone->setProperty ("z", lube::Value (3));
    EXPECT_TRUE (clone->getPropertyName (0, name)); // a clone takes a name list of its own
    EXPECT_EQ (name, "z");
}

TEST (Properties, ConfigureCopiesEveryPropertyAndNotifiesPerProperty)
{
    lube::Properties source, target;
    source.setProperty ("a", lube::Value (1));
    source.setProperty ("b", lube::Value (2));

    testing::StrictMock<properties_values_test::MockObjectListener> listener;
    target.addListener (&listener);
    // One notification for each of the two copied properties, not one for the whole copy.
    EXPECT_CALL (listener, objectChanged (&target)).Times (2);
    EXPECT_TRUE (source.configure (target));
    target.removeListener (&listener);

    lube::Value b;
    EXPECT_TRUE (target.getProperty ("b", b));
    EXPECT_EQ (b.getInt32(), 2);

    // Its setter turns each property down, and configure reports that by returning false.
    properties_values_test::DefaultConfigurable refusing;
    testing::StrictMock<properties_values_test::MockObjectListener> refusedListener;
    refusing.addListener (&refusedListener); // a refused change notifies nobody
    EXPECT_FALSE (source.configure (refusing));
    refusing.removeListener (&refusedListener);

    EXPECT_TRUE (properties_values_test::DefaultConfigurable().configure (target)); // nothing to copy
}

TEST (Properties, ResetPropertiesVisitsTheNameList)
{
    properties_values_test::ResettableProperties properties;
    properties.setProperty ("y", lube::Value (1));
    properties.setProperty ("x", lube::Value (2));
    // The names are handed one by one to the virtual resetProperty, in sorted order: y was set
    // first, yet x is visited first.
    properties.resetProperties();
    EXPECT_EQ (properties.reset.joinIntoString (","), "x,y");

    properties_values_test::DefaultConfigurable plain;
    EXPECT_FALSE (plain.resetProperty ("x"));
    EXPECT_FALSE (plain.setPropertyAndNotify ("x", lube::Value (1)));
}

TEST (Values, AccessByIndex)
{
    auto values = properties_values_test::valuesOf ({ 1, 2 });
    EXPECT_TRUE (values.prepend (lube::Value (0)));
    EXPECT_EQ (properties_values_test::textOf (values), "{ 0, 1, 2 }");

    EXPECT_TRUE (values.get (-1).isUndefined());
    EXPECT_TRUE (values.get (3).isUndefined());
    EXPECT_EQ (&values.get (-1), &values.get (99)); // one shared undefined value
    // With three elements the valid indexes are 0 to 2. Setting index 3 fails and does not extend
    // the list.
    EXPECT_FALSE (values.set (3, lube::Value (9)));
    EXPECT_TRUE (values.set (2, lube::Value (9)));
    EXPECT_EQ (values.get (2).getInt32(), 9);
    EXPECT_TRUE (values.isValidIndex (0));
    EXPECT_FALSE (values.isValidIndex (3));

    EXPECT_TRUE (values.clear());
    EXPECT_EQ (values.size(), 0);
}

TEST (Values, SerializeWritesEachElementsTextForm)
{
    lube::Values values;
    // An empty list is written without the inner spaces that surround elements.
    EXPECT_EQ (properties_values_test::textOf (values), "{}");

    values.add (lube::Value (juce::String ("a b")));
    EXPECT_EQ (properties_values_test::textOf (values), "{ \"a b\" }");

    values.add (lube::Value (1.5));
    values.add (lube::Value());
    values.add (lube::Value (lube::Id (3)));
    // The text is quoted because it contains a space, an undefined value becomes a question mark,
    // and an id gets an at sign.
    EXPECT_EQ (properties_values_test::textOf (values), "{ \"a b\", 1.5, ?, @3 }");

    lube_model_test::ValueTextStream stream ("{ 1 }");
    // Values can be written but not read back. The refusal consumes nothing, so the opening brace
    // is still the next token.
    EXPECT_FALSE (values.deserialize (stream.tokens));
    EXPECT_EQ (stream.peek(), lube::ValueScanner::openBrace);
}

TEST (Values, SearchSortAndDuplicates)
{
    auto values = properties_values_test::valuesOf ({ 1, 1, 2, 1 });
    EXPECT_EQ (values.indexOf (lube::Value (1)), 0);
    EXPECT_EQ (values.indexOf (lube::Value (2)), 2);
    EXPECT_EQ (values.indexOf (lube::Value (std::int64_t (2))), -1); // another type is another value
    EXPECT_FALSE (values.contains (lube::Value (3)));

    // Works on a copy, because the sorted case below needs the original order.
    auto unsorted = values;
    // Only neighbouring equals are merged: 1, 1, 2, 1 loses its second element, but the last 1
    // stays because a 2 separates it.
    unsorted.removeDuplicates();
    EXPECT_EQ (properties_values_test::textOf (unsorted), "{ 1, 2, 1 }");

    // Sorting first brings equal values together, so removeDuplicates then leaves one of each.
    values.sort();
    values.removeDuplicates();
    EXPECT_EQ (properties_values_test::textOf (values), "{ 1, 2 }");
}

TEST (Values, SortIsAStrictWeakOrderOverMixedValues)
{
    lube::Values values;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // NaNs, texts, several types, files ordered by identity: a sort with an inconsistent order
    // would misbehave (or read out of bounds) on this many elements.
    for (int i = 0; i < 200; ++i)
    {
        // Multiples of 3 become NaN. The remaining numbers still cover all 17 remainders, because
        // 3 and 17 share no factor and 200 steps pass through each combination.
        values.add (lube::Value (i % 3 == 0 ? nan : (double) (i % 17)));
        values.add (lube::Value (juce::String::charToString ((juce::juce_wchar) ('a' + i % 26))));
        values.add (lube::Value (std::int8_t (i % 5)));
    }

    values.sort();

    int misplaced = 0;

    // Compares every pair and not just neighbours, because an order that is not transitive can
    // look right between neighbours and still be wrong further apart.
    for (int i = 0; i < values.size(); ++i)
        for (int j = i + 1; j < values.size(); ++j)
            misplaced += values.get (j) < values.get (i) ? 1 : 0;

    EXPECT_EQ (misplaced, 0);

    values.removeDuplicates();
    // One NaN, 17 doubles, 26 letters and 5 small integers make 49. NaNs therefore count as equal
    // to each other here, while a double 1 and an 8-bit 1 stay separate values.
    EXPECT_EQ (values.size(), 1 + 17 + 26 + 5);
}

TEST (Values, DifferenceCancelsOneElementPerElementOfTheOther)
{
    const auto a = properties_values_test::valuesOf ({ 1, 2, 2, 3 });
    const auto b = properties_values_test::valuesOf ({ 2, 4 });

    // The single 2 in b cancels just one of the two in a, and the 4 finds no partner, which leaves
    // 1, 2, 3.
    EXPECT_EQ (properties_values_test::textOf (a.difference (b)), "{ 1, 2, 3 }");
    EXPECT_EQ (properties_values_test::textOf (b.difference (a)), "{ 4 }");
    EXPECT_EQ (properties_values_test::textOf (a.difference (lube::Values())), "{ 1, 2, 2, 3 }");
    // difference returns a new list and leaves its operands as they were.
    EXPECT_EQ (properties_values_test::textOf (a), "{ 1, 2, 2, 3 }");
}

TEST (Values, ClonesAreDeep)
{
    lube::Values values;
    values.add (lube::Value (juce::String ("x")));
    std::unique_ptr<lube::Values> clone (values.clone());

    // Changing the source after cloning shows that the two lists share no elements.
    values.set (0, lube::Value (juce::String ("y")));
    EXPECT_EQ (clone->get (0).getString(), "x");
    EXPECT_EQ (clone->getReferenceCount(), 0);
}
